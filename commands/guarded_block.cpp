#include "commands/guarded_block.h"

#include <mysql++/exceptions.h>

bool RunGuardedBlock(CWnd& owner, const char* databaseErrorCaption, const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const mysqlpp::BadConversion&) {
        // Derives from mysqlpp::Exception, so it must be caught first.
        owner.MessageBox("An unexpected error had occurred!", "Error!", MB_OK | MB_ICONEXCLAMATION);
    } catch (const mysqlpp::Exception& error) {
        owner.MessageBox(error.what(), databaseErrorCaption, MB_OK | MB_ICONEXCLAMATION);
    }
    return false;
}
