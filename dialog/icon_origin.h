#pragma once

// Where an icon starts so that it sits centred in the client area; the
// division rounds toward zero, so a too-narrow area gives a negative origin.
constexpr int CentredIconOrigin(int clientExtent, int iconExtent)
{
    return (clientExtent - iconExtent + 1) / 2;
}
