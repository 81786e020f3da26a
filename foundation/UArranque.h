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

}  // namespace vorda
