#pragma once

// glibc gives a block of at least its mmap threshold a mapping of its own, unmapped when it
// is freed, but it raises the threshold to the size of each such block freed (up to 32 MiB)
// and lets each arena keep twice that free at its top. After the first large block, the
// next ones are carved from the arenas instead and stay resident once freed: a string that
// grows by doubling while a file is parsed leaves every smaller step it passed through
// behind it, and a burst of large requests leaves a server at several times its idle size
// with almost nothing in use. With the threshold fixed, a large block is always mapped and
// handed back when freed, and the arenas keep only the default 128 KiB at their tops. The
// threshold is glibc's own starting one; only its rising is given up, which costs a large
// block made and freed again and again a fresh mapping each time.
// Called once at the start of each program, before anything large is read.
namespace dovede::LargeBlocks {

void keepMapped();

}  // namespace dovede::LargeBlocks
