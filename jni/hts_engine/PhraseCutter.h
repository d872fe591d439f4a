#ifndef PHRASECUTTER_H
#define PHRASECUTTER_H

#include <cstddef>
#include <vector>

#include "HTS_engine.h"

// Cuts the label lines of one sentence into the pieces the engine is called
// on, so that the audio of the first piece streams while the rest is still to
// be made.  Every line keeps its full context; a piece only chooses which
// lines one engine call sees.  A cut lies in the middle of a pause inside the
// sentence, or, where a stretch has no pause within the piece bound (for the
// first piece, soon after its first word), at the start of a word; never
// inside a word.  Each call also sees a few lines of
// context on both sides of its piece, whose frames are made but not heard, so
// that the parameters at the join come out as the whole sentence's would.
class PhraseCutter {
public:
    // Where a piece begins or ends: at the start of line `label`, or, with
    // `half`, in the middle of that line (a pause), its first half before.
    struct Cut {
        size_t label;
        bool half;
    };
    // One engine call: lines [from, to) go to the engine; the frames from
    // `begin` to `end` are heard.  Its F0 comes from lines [pitchFrom,
    // pitchTo), a longer stretch.
    struct Piece {
        size_t from;
        size_t to;
        Cut begin;
        Cut end;
        size_t pitchFrom = 0;
        size_t pitchTo = 0;
    };
    // The frames of one engine call that are heard.
    struct Window {
        size_t skip;   // frames made before the heard ones
        size_t count;  // frames heard
    };

    // The cutting rule, in label lines.
    struct Rule {
        size_t firstWords = 1;   // words before the first cut at the least
        // The first cut lies at the first pause after those words; with this
        // above 0 and no pause within this many lines, at the first word
        // start after them instead (sooner audio, but the short call's
        // parameters at a join inside speech differ audibly: off).
        size_t firstPauseWithin = 0;
        size_t firstRest = 4;    // lines the first cut leaves after it at the least
        size_t minLines = 40;    // lines of a later piece at the least
        size_t minRest = 20;     // lines a cut leaves after it at the least
        size_t maxLines = 80;    // lines of one piece at the most, where word starts allow
        size_t context = 30;     // lines each call sees beyond its piece on either side
        size_t maxCallLines = 120;  // lines of one call at the most: a long piece gets less context
        // The first call's context after its piece, as a share of the piece
        // (in percent): the first audio waits for all of it.  Less leaves the
        // end of a short first piece audibly off the whole sentence's
        // spectrum (bench_phrase_quality); more than this, a two-word
        // sentence's first audio grows past 2 ms here (bench_first_audio).
        size_t firstContextShare = 75;
        // Lines the F0 of a call is made over beyond the call on either side:
        // the engine scales F0 to its variance over the frames it sees.
        size_t pitchContext = 40;
        // The same after the first piece, whose first audio waits for it.
        size_t firstPitchContext = 0;
        // Lines of the F0 stretch at the most: its state sequence is made for
        // every stream, and a long call gets less F0 context.
        size_t maxPitchLines = 160;
    };

    /* PhraseCutter: the default rule */
    PhraseCutter() = default;
    /* PhraseCutter: a rule of its own */
    explicit PhraseCutter(const Rule& r) : rule(r) {}

    /* cut: the pieces of the sentence of num_lines lines (label names, as the engine gets them), in order, into
     * pieces (emptied first; its storage is reused); one piece when nothing is to be cut; none for no line */
    void cut(char* const* lines, size_t num_lines, std::vector<Piece>& pieces) const;
    /* window: the heard frames of piece p, from the state durations of the engine call just made on its lines */
    static Window window(HTS_Engine& engine, const Piece& p);
    /* isPause: whether the line is a pause's (its phoneme "pau") */
    static bool isPause(const char* line);
    /* startsWord: whether the line is the first phoneme of a word (pauses included) */
    static bool startsWord(const char* line);

    const Rule& getRule() const { return rule; }

private:
    Rule rule;
    // What each line is, reused from sentence to sentence.
    mutable std::vector<unsigned char> kinds;
};

#endif
