// Timestamps and counters of the measuring build; in the game itself every call is empty.
#pragma once

// Only quibberzap_measure defines QZ_MEASURE and links the bodies (program/measure.cpp),
// which print what they saw on standard error at the end. The game compiles these calls away.
#ifdef QZ_MEASURE
void MeasureMark(const char *step); // a start-up step is done ("main" marks the entry)
void MeasureTickStart();            // a logic tick begins
void MeasureTickDone();             // a logic tick ended
void MeasureFrameDone();            // a frame reached the screen
void MeasureReport();               // the run is over: print everything
#else
inline void MeasureMark(const char *) {}
inline void MeasureTickStart() {}
inline void MeasureTickDone() {}
inline void MeasureFrameDone() {}
inline void MeasureReport() {}
#endif
