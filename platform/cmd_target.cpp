/*
 * Gives the default answer to a command: not handled here.
 */
#include "platform/cmd_target.h"

BOOL CCmdTarget::OnCmdMsg(UINT, UINT)
{
    return FALSE;
}
