// One desk of a shared cluster, on the node its MYSQL_UNIX_PORT names: for
// each subject read from stdin it saves a new note of that subject and
// writes the save's answer as one line, "caption<TAB>text", so that the test
// can start two desks on the same subject at the same moment.
#include "dialog_driver.h"

#include <QApplication>

#include <algorithm>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: cluster_worker DESK\n";
        return 2;
    }
    const std::string desk = argv[1];

    DialogDriver driver;
    driver.SetObserveConnections(false);
    driver.LogIn();
    for (std::string subject; std::getline(std::cin, subject);) {
        driver.Click(IDC_CLEAR);
        driver.TypeNote(Note("2026-12-22", subject, "race", "by desk " + desk, "r"));
        driver.Click(IDC_SAVE);
        const Boxes boxes = driver.TakeBoxes();
        // The first box is the save's answer; a relist may add its own.
        std::string answer = boxes.empty() ? "(none)\t" : boxes[0].caption + "\t" + boxes[0].text;
        std::replace(answer.begin(), answer.end(), '\n', ' ');
        std::cout << answer << std::endl;
    }
    return 0;
}
