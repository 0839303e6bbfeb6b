// Instruments for the modules: sampled waveforms synthesised here.
#pragma once
#include "xm.h"

XmInstrument inst_pluck_bass();   // round plucked bass that settles into a hum
XmInstrument inst_soft_lead();    // mellow reed-like lead with a breathy start
XmInstrument inst_epiano();       // soft electric piano
XmInstrument inst_bell();         // music-box / glockenspiel bell
XmInstrument inst_pad();          // two detuned voices, slow attack
XmInstrument inst_harp();         // plucked string for arpeggios
XmInstrument inst_kick();
XmInstrument inst_snare();
XmInstrument inst_rim();          // soft rim click for calm pieces
XmInstrument inst_hat();          // closed hi-hat
XmInstrument inst_open_hat();
XmInstrument inst_shaker();
XmInstrument inst_crash();
