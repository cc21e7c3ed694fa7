// crt.h - keyboard, clock, speaker and random numbers of the platform layer.
//
// Keyboard: a type-ahead buffer of up to 15 keystrokes (further ones are dropped).
// A keystroke is a character and a PC scan code. An extended key (cursor keys,
// Home, End, PgUp, PgDn, Ins, Del, F1 to F12, Alt+letter) has character 0:
// readkey() returns 0 and keeps the scan code pending inside the service, not in
// the buffer, and the next readkey() returns it at once. flushkeys() empties the
// buffer and leaves a pending scan code. keypressed() is true while either holds
// something.
//
// The services work through the host chosen by host::configure (host.h); when no
// host was configured they behave as `--headless --speed max`. Headless, when the
// key script (--keys) is used up, keypressed() reports a key and the next
// readkey() closes graphics and ends the program with exit code 0.
#pragma once

#include <cstdint>

namespace crt {

// Blocks for one character (see above for extended keys).
std::uint8_t readkey();
// True when readkey() would return at once; never blocks.
bool keypressed();
// Empties the type-ahead buffer; a pending scan code stays.
void flushkeys();

// Sleeps ms milliseconds against a monotonic deadline (0 returns at once), so a
// long run of delays does not drift. Headless, it advances the virtual clock.
void delay(unsigned ms);

// Starts a square wave of hz hertz on the speaker (0 stops it).
void sound(unsigned hz);
// Stops the speaker.
void nosound();

// A number in 0..n-1 (0 when n <= 0). The generator is a 64-bit linear
// congruential one (state = state * 6364136223846793005 + 1442695040888963407);
// the result is the high 32 bits of the new state times n, divided by 2^32. The
// state starts at 0, so a program that never calls randomize() repeats.
int random(int n);
// Seeds the generator from the clock, or with --seed N when that was given.
void randomize();

}  // namespace crt
