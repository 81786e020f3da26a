// What every process of ours sets before anything else: the program, the tests and the
// benchmarks go through it, so they measure and test what users run.
#pragma once

namespace vorda {

// The allocator's growth steps. Large documents are built side by side on several threads,
// each with its own arena: grown one page at a time, every step is a separate protection
// change that all threads queue for, and every freed heap goes back to the system only to
// be asked for again on the next open. A generous top pad grows and keeps each heap in one
// step. Setting it turns off the allocator's own rising threshold for mapping large
// blocks apart, so that threshold is set here too, to the ceiling the rising rule reaches:
// without it every large buffer of a save is a fresh mapping, faulted in page by page.
void PrepararProceso();

// Hands the pages the allocator holds free (the kept heaps) back to the system. Called
// before a large file is written: its cache then takes pages just given back instead of
// ones the system must first clear, which on some machines made the first save of a large
// application far slower than without the kept heaps.
void DevolverMemoriaLibre();

}  // namespace vorda
