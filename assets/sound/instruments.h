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

// Brighter voices and each song's own drums.
XmInstrument inst_bright_lead();  // saw-like lead, soft attack, singing vibrato
XmInstrument inst_chip_lead();    // hollow pulse lead with a quick blip
XmInstrument inst_brass();        // brassy stab that swells open
XmInstrument inst_marimba();      // wooden bar, warm and short
XmInstrument inst_bright_pad();   // wide, airy chorus of saw voices
XmInstrument inst_warm_pad();     // the calm pad with a little more air
XmInstrument inst_round_bass();   // sine-heavy bass for calm pieces
XmInstrument inst_bounce_bass();  // square-ish bass with a snappy start
XmInstrument inst_punch_kick();   // tight kick with a click on top
XmInstrument inst_soft_kick();    // round, low, unobtrusive
XmInstrument inst_tight_kick();   // short and bouncy
XmInstrument inst_bright_snare(); // snappy snare with a long sizzle
XmInstrument inst_clap();         // a handful of hands
XmInstrument inst_tambourine();   // jingles
XmInstrument inst_bright_hat();   // crisp closed hat
XmInstrument inst_ride();         // ride bell ping for calm pieces
