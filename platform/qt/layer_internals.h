#pragma once

// The first include of every header under platform/qt/: the layer's Qt side
// compiles only in the targets that link kivrano_layer_internals (the layer,
// the tests that reach into it, the bench's plain window), so code above the
// layer cannot come to depend on it.
#ifndef KIVRANO_LAYER_INTERNALS
#error "platform/qt/ is the windowing layer's own: include the window API in platform/ instead"
#endif
