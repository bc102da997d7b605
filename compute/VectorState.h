#pragma once
// The state of the processor's wide vector registers, as far as it costs arithmetic time.
//
// On x86-64 a thread whose 256- or 512-bit registers have non-zero upper halves (left so by wide vector code
// in a library that did not clear them, e.g. the cipher library while the catalogue opens) runs every later
// SSE instruction with a merge into those halves; the scalar code of our calculations and the maths library
// (exp, log) then slow down severalfold (exp from about 10 ns to about 240 ns on the development machine). A
// new thread inherits the registers of the thread that started it. ClearUpperVectorState() marks the halves
// clean again (vzeroupper); call it where long numeric work begins on a thread. Nothing on processors without
// AVX or on other architectures.
void ClearUpperVectorState();

// Whether this thread's upper vector halves are marked in use; false where the processor cannot say
// (no AVX, or no XGETBV with ECX = 1). For tests and measurements.
bool UpperVectorStateInUse();
