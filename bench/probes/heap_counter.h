#pragma once

// Heap bytes in use, counted by malloc and friends replaced in this
// executable (heap_counter.cpp); only the memory probe links it.

long long HeapInUse();
// Highest HeapInUse() since the last ResetHeapPeak().
long long HeapPeak();
void ResetHeapPeak();
