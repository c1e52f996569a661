// Heap cost of one search on the real dialog, next to the bare fetch of the
// same rows. Run by kivrano_bench in a process of its own, since it replaces
// malloc (heap_counter.cpp) to see every byte in use:
//
//   kivrano_bench_memory SEARCH WARM_UP_SEARCH
//
// prints "key value" lines: rows, text_bytes, fetch_peak, fetch_held (the
// stored result alone), program_peak, program_retained (bytes); then the
// same search clicked again and again, rss_after_N: the process's resident
// bytes after N searches, and heap_after_50, its heap then.

#include "bare_client.h"
#include "bench_util.h"
#include "dialog_driver.h"
#include "heap_counter.h"

#include "commands/note_statements.h"
#include "commands/note_text.h"

#include <mysql++/row.h>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

// Resident bytes, once a large result's rows, freed in the background,
// have gone.
long long ResidentBytes()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    long long pages = 0;
    long long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lld %lld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QuietOffscreenWarnings();
    if (argc != 3)
        Fail("usage: kivrano_bench_memory SEARCH WARM_UP_SEARCH");
    const CString search = argv[1];
    const CString warmUp = argv[2];
    const BareLogin login{TestServer::kLoginId, TestServer::kPassword};

    DialogDriver driver;
    driver.SetObserveConnections(false);
    CListBox& list = driver.Dialog().m_listSubjects;
    driver.Type(IDC_LOGINID, login.loginId);
    driver.Type(IDC_PASSWORD, login.password);
    driver.Click(IDC_LOGIN);
    // A small search first on both paths, so lazily built state (fonts,
    // style, the client library's buffers) is not charged to the big one.
    driver.Type(IDC_SEARCHTEXT, warmUp.str());
    driver.Click(IDC_SEARCH);
    list.GetCount();
    Drain();
    BareSearch(login, warmUp);
    driver.Click(IDC_RELOAD);
    driver.Type(IDC_SEARCHTEXT, search.str());
    Drain();
    Require(driver.TakeBoxes().empty(), "the memory probe's set-up showed a message box");

    // The fetch alone, as both sides do it: connection, statement, stored result.
    long long rows = 0;
    long long textBytes = 0;
    long long fetchHeld = 0;
    ResetHeapPeak();
    const long long fetchBase = HeapInUse();
    {
        BareConnection connection(login);
        const mysqlpp::StoreQueryResult result = connection.Store(SearchSubjectsStatement(EncodeNoteText(search)));
        rows = static_cast<long long>(result.num_rows());
        for (const mysqlpp::Row& row : result)
            textBytes += static_cast<long long>(row[0].length());
        fetchHeld = HeapInUse() - fetchBase;
    }
    const long long fetchPeak = HeapPeak() - fetchBase;
    Drain();

    ResetHeapPeak();
    const long long programBase = HeapInUse();
    driver.Click(IDC_SEARCH);
    const int listed = list.GetCount();
    // The view lays the entries out after the handler; that is the list's too.
    Drain();
    const long long programPeak = HeapPeak() - programBase;
    const long long programRetained = HeapInUse() - programBase;
    Require(listed == rows && driver.TakeBoxes().empty(), "the memory probe's search did not list every row");

    // Repeated searches must not grow the process without bound (thread
    // stacks, the allocator's arenas of many threads).
    std::printf("rss_after_1 %lld\n", ResidentBytes());
    for (int searches = 2; searches <= 50; ++searches) {
        driver.Click(IDC_SEARCH);
        Require(list.GetCount() == rows, "a repeated search did not list every row");
        Drain();
        if (searches == 10)
            std::printf("rss_after_10 %lld\n", ResidentBytes());
    }
    std::printf("rss_after_50 %lld\nheap_after_50 %lld\n", ResidentBytes(), HeapInUse());
    Require(driver.TakeBoxes().empty(), "a repeated search showed a message box");

    std::printf("rows %lld\ntext_bytes %lld\nfetch_peak %lld\nfetch_held %lld\nprogram_peak %lld\nprogram_retained %lld\n",
                rows, textBytes, fetchPeak, fetchHeld, programPeak, programRetained);
    return 0;
}
