#pragma once
// F5 in the parameter form: the filter and amplifier envelopes of the edit texts as two lines on
// the graphics screen, until a key is pressed.
void EnvelopeGraph();
