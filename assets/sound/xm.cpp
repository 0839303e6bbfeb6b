/*
 * Serialises an XmModule into the bytes of an XM tracker file. xm_pattern and xm_tune help to
 * build the module; xm_bytes then checks it and writes the main header, the patterns and the
 * instruments in the order the format demands. Output goes through Out, which appends
 * little-endian values to a byte vector. A broken rule throws std::runtime_error, so the caller
 * gets either a whole file or an exception.
 */
#include "xm.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

XmPattern xm_pattern(int rows, int channels) {
    XmPattern p;
    p.rows = rows;
    p.channels = channels;
    p.cells.assign(size_t(rows * channels), XmCell{});
    return p;
}

// Splits the pitch shift into whole semitones and steps of 1/128. For 11025 Hz and native_note 49
// the shift is about 4.78 semitones: rel rounds to 5 and fine makes up the difference with -28.
void xm_tune(XmInstrument& inst, double rate, double native_note) {
    // With the linear table C-4 plays a sample at 8363 Hz; shift so that
    // native_note plays at the sample's own rate.
    double semis = 12.0 * std::log2(rate / 8363.0) + (49.0 - native_note);
    int rel = int(std::floor(semis + 0.5));
    int fine = int(std::lround((semis - rel) * 128.0));
    fine = std::clamp(fine, -128, 127);
    if (rel < -96 || rel > 95) throw std::runtime_error("sample tuning out of range");
    inst.relative_note = int8_t(rel);
    inst.finetune = int8_t(fine);
}

namespace {

struct Out {
    std::vector<uint8_t> b;
    void u8(unsigned v) { b.push_back(uint8_t(v)); }
    void u16(unsigned v) { u8(v & 0xff); u8((v >> 8) & 0xff); }
    void u32(uint32_t v) { u16(v & 0xffff); u16(v >> 16); }
    // Fills a fixed-width field: short text is padded with zeros, long text is cut.
    void text(const std::string& s, size_t width) {
        for (size_t i = 0; i < width; ++i) u8(i < s.size() ? uint8_t(s[i]) : 0);
    }
    void zeros(size_t n) { b.insert(b.end(), n, 0); }
};

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

void write_pattern(Out& o, const XmPattern& p, int channels) {
    check(p.rows >= 1 && p.rows <= 256, "pattern rows out of range");
    check(p.channels == channels, "pattern channel count differs from module");
    Out data;
    for (int r = 0; r < p.rows; ++r) {
        for (int c = 0; c < channels; ++c) {
            const XmCell& e = p.at(r, c);
            check(e.note <= kXmKeyOff, "note out of range");
            // The high bit marks a packed cell and the low five bits say which fields follow. Note
            // 49 with instrument 1 and nothing else becomes 0x83, 49, 1; an empty cell is the
            // single byte 0x80.
            unsigned mask = 0x80;
            if (e.note) mask |= 0x01;
            if (e.inst) mask |= 0x02;
            if (e.vol) mask |= 0x04;
            if (e.fx) mask |= 0x08;
            if (e.param) mask |= 0x10;
            data.u8(mask);
            if (e.note) data.u8(e.note);
            if (e.inst) data.u8(e.inst);
            if (e.vol) data.u8(e.vol);
            if (e.fx) data.u8(e.fx);
            if (e.param) data.u8(e.param);
        }
    }
    // The length field below has 16 bits. With 256 rows, 32 channels and 6 bytes a cell the most
    // is 49152, which fits.
    check(data.b.size() <= 0xffff, "pattern too large");
    o.u32(9);  // pattern header length
    o.u8(0);   // packing type
    o.u16(unsigned(p.rows));
    o.u16(unsigned(data.b.size()));
    o.b.insert(o.b.end(), data.b.begin(), data.b.end());
}

void write_instrument(Out& o, const XmInstrument& in) {
    // Header size counted from its own length field. The padding further down uses start to reach
    // exactly this size, so fields added before it shrink the padding.
    const size_t header = 263;
    size_t start = o.b.size();
    o.u32(header);
    o.text(in.name, 22);
    o.u8(0);
    o.u16(1);    // one sample
    o.u32(40);   // sample header size
    o.zeros(96); // every note plays sample 0
    check(in.envelope.size() <= 12, "too many envelope points");
    for (size_t i = 0; i < 12; ++i) {
        if (i < in.envelope.size()) {
            // Two points on one tick would leave no span to interpolate over.
            check(i == 0 || in.envelope[i].tick > in.envelope[i - 1].tick, "envelope ticks must rise");
            o.u16(in.envelope[i].tick);
            o.u16(std::min<unsigned>(64, in.envelope[i].value));
        } else {
            o.u16(0);
            o.u16(0);
        }
    }
    o.zeros(48);  // panning envelope: unused
    o.u8(unsigned(in.envelope.size()));
    o.u8(0);
    // An index outside the envelope, such as a negative one, turns sustain off instead of failing.
    bool sustain = in.sustain_point >= 0 && size_t(in.sustain_point) < in.envelope.size();
    o.u8(sustain ? unsigned(in.sustain_point) : 0);
    o.u8(0);  // volume loop start
    o.u8(0);  // volume loop end
    o.u8(0); o.u8(0); o.u8(0);  // panning sustain / loop
    o.u8(in.envelope.empty() ? 0 : (1u | (sustain ? 2u : 0u)));
    o.u8(0);  // panning envelope off
    o.u8(0);  // vibrato type: sine
    o.u8(in.vibrato_sweep);
    o.u8(in.vibrato_depth);
    o.u8(in.vibrato_rate);
    o.u16(in.fadeout);
    o.zeros(header - (o.b.size() - start));

    // Sample header; lengths are in bytes for 16-bit data.
    check(!in.data.empty(), "instrument without sample data");
    uint32_t len = uint32_t(in.data.size());
    bool loop = in.loop_length > 0;
    check(!loop || (in.loop_start >= 0 && uint32_t(in.loop_start + in.loop_length) <= len),
          "sample loop outside the sample");
    o.u32(len * 2);
    o.u32(loop ? uint32_t(in.loop_start) * 2 : 0);
    o.u32(loop ? uint32_t(in.loop_length) * 2 : 0);
    o.u8(std::min<unsigned>(64, in.volume));
    o.u8(uint8_t(in.finetune));
    o.u8(0x10u | (loop ? 1u : 0u));
    o.u8(in.panning);
    o.u8(uint8_t(in.relative_note));
    o.u8(0);
    o.text(in.name, 22);

    int16_t prev = 0;
    for (int16_t v : in.data) {
        // Stores the change from the previous sample, wrapped to 16 bits. From 30000 to -30000 the
        // difference is -60000, kept as 5536; adding that back wraps round to -30000 again.
        o.u16(uint16_t(int16_t(v - prev)));
        prev = v;
    }
}

}  // namespace

std::vector<uint8_t> xm_bytes(const XmModule& m) {
    check(m.channels >= 1 && m.channels <= 32, "channel count out of range");
    check(!m.order.empty() && m.order.size() <= 256, "order list length out of range");
    check(m.patterns.size() <= 256 && m.instruments.size() <= 128, "too many patterns or instruments");
    check(m.restart >= 0 && size_t(m.restart) < m.order.size(), "restart outside the order list");
    for (uint8_t p : m.order) check(p < m.patterns.size(), "order names a missing pattern");

    Out o;
    o.text("Extended Module: ", 17);
    o.text(m.title, 20);
    o.u8(0x1a);
    o.text("soundgen", 20);
    o.u16(0x0104);
    // Four bytes for this field, sixteen for the eight values after it and 256 for the order
    // table.
    o.u32(276);  // header size from this field on
    o.u16(unsigned(m.order.size()));
    o.u16(unsigned(m.restart));
    o.u16(unsigned(m.channels));
    o.u16(unsigned(m.patterns.size()));
    o.u16(unsigned(m.instruments.size()));
    o.u16(1);  // linear frequency table
    o.u16(unsigned(m.speed));
    o.u16(unsigned(m.bpm));
    // The table has a fixed 256 slots; the order count written above tells a player how many are
    // in use.
    for (size_t i = 0; i < 256; ++i) o.u8(i < m.order.size() ? m.order[i] : 0);
    for (const XmPattern& p : m.patterns) write_pattern(o, p, m.channels);
    for (const XmInstrument& in : m.instruments) write_instrument(o, in);
    return o.b;
}
