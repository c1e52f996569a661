/*
 * Runs the step in one try block and sorts the database library's exceptions from the most derived
 * type to the base. A handler shows its box and then falls through to the final false; exceptions
 * of other types pass on to the caller.
 */
#include "commands/guarded_block.h"

bool RunGuardedBlock(CWnd& owner, const char* databaseErrorCaption, const std::function<void()>& step,
                     const OwnWordsFor& ownWords)
{
    try {
        step();
        return true;
    } catch (const mysqlpp::BadConversion&) {
        // Derives from mysqlpp::Exception, so it must be caught first.
        owner.MessageBox("An unexpected error had occurred!", "Error!", MB_OK | MB_ICONEXCLAMATION);
    } catch (const mysqlpp::BadQuery& error) {
        // Calling an empty std::function throws, so the default nullptr is tested first.
        const std::optional<OwnWords> words = ownWords ? ownWords(error) : std::nullopt;
        if (words)
            owner.MessageBox(words->text, words->caption, MB_OK | MB_ICONEXCLAMATION);
        else
            owner.MessageBox(error.what(), databaseErrorCaption, MB_OK | MB_ICONEXCLAMATION);
    } catch (const mysqlpp::Exception& error) {
        owner.MessageBox(error.what(), databaseErrorCaption, MB_OK | MB_ICONEXCLAMATION);
    }
    return false;
}
