// The engine-wide MMX flag that selects the MMX paths of the blits.
#pragma once

// The processor test every image constructor repeats: clears the flag, then sets it from CPUID
// function 1, EDX bit 23 (0 on other processors). NUV_NO_MMX=1 makes the test report no MMX.
void TestProcessorForMmx();

// The flag: 1 when the MMX paths run.
int IsMmxAvailable();

// For tests: 1 makes the processor test report no MMX, as NUV_NO_MMX=1 does; 0 gives the choice
// back to the processor and the environment. Takes effect at the next processor test.
void SetMmxDisabledForTest(int disabled);
