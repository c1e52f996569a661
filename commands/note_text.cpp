/*
 * Swaps characters in a by-value copy: Kim's plan becomes Kim^s plan, and back.
 */
#include "commands/note_text.h"

CString EncodeNoteText(CString text)
{
    text.Replace('\'', '^');
    text.Replace('\\', '`');
    return text;
}

CString DecodeNoteText(CString text)
{
    text.Replace('^', '\'');
    text.Replace('`', '\\');
    return text;
}
