#pragma once

// Gives freed memory back to the system, as a long scan does every 100,000 files and at its end.
void trimMemory();
