#include "platform/cstring.h"

#include <algorithm>
#include <cstring>

void CString::Empty()
{
    // A volatile pointer keeps the compiler from dropping the wipe.
    volatile char* bytes = m_text.data();
    for (std::size_t i = 0; i < m_text.capacity(); ++i)
        bytes[i] = 0;
    m_text.clear();
    m_text.shrink_to_fit();
}

int CString::Replace(char oldChar, char newChar)
{
    int count = 0;
    for (char& c : m_text) {
        if (c == oldChar) {
            c = newChar;
            ++count;
        }
    }
    return count;
}
