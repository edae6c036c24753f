/*
 * Compresses a stream into raw DEFLATE blocks for the archive writer, pulling input through a read
 * callback and handing output to a flush callback. A 64 KB window holding up to 32 KB of history,
 * searched through hash chains, finds repeated strings. Levels up to 3 tally each match at once;
 * higher levels hold a match back one byte to see whether the next position matches longer.
 * Literals and matches are tallied with their frequencies until a block ends, and the block is
 * then written stored, with fixed codes or with Huffman trees built from those counts, whichever
 * is estimated smallest. Failures are recorded rather than thrown, so compression runs to the end
 * of input and the result reports them.
 */
#include "utils/ZipDeflate.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace {

constexpr unsigned WSIZE = 32768;
constexpr unsigned WMASK = WSIZE - 1;
// With H_SHIFT 5 a byte moves 5 bits per update, so after three updates it has left the 15-bit
// mask, and each hash depends on exactly the last three bytes.
constexpr unsigned HASH_SIZE = 32768;
constexpr unsigned HASH_MASK = HASH_SIZE - 1;
constexpr unsigned H_SHIFT = 5;
constexpr unsigned MIN_MATCH = 3;
constexpr unsigned MAX_MATCH = 258;
// 258 + 3 + 1 = 262 bytes ahead cover a longest match plus the next hash; MAX_DIST, 32,768 - 262 =
// 32,506, is the farthest back a match may start.
constexpr unsigned MIN_LOOKAHEAD = MAX_MATCH + MIN_MATCH + 1;
constexpr unsigned MAX_DIST = WSIZE - MIN_LOOKAHEAD;
// In the lazy path a three-byte match farther back than this is dropped and its bytes go out as
// literals.
constexpr unsigned TOO_FAR = 4096;
constexpr unsigned WINDOW_SIZE = 2 * WSIZE;
// The match search may look a little past the look-ahead at the end of the input; the slack keeps
// those reads inside the allocation (their result is cut to the look-ahead).
constexpr unsigned WINDOW_SLACK = MAX_MATCH + 16;

// A block holds at most LIT_BUFSIZE - 1 symbols before ct_tally ends it; their flag bits fill
// LIT_BUFSIZE / 8 bytes.
constexpr unsigned LIT_BUFSIZE = 32768;
constexpr unsigned DIST_BUFSIZE = 32768;

constexpr int MAX_BITS = 15;
constexpr int MAX_BL_BITS = 7;
constexpr int LENGTH_CODES = 29;
constexpr int LITERALS = 256;
constexpr int END_BLOCK = 256;
// Literal/length symbols: bytes 0 to 255, END_BLOCK at 256 and the 29 length codes from 257, 286
// in all.
constexpr int L_CODES = LITERALS + 1 + LENGTH_CODES;
constexpr int D_CODES = 30;
constexpr int BL_CODES = 19;
// A tree over 286 leaves has 285 internal nodes; 573 slots hold all of them in the 1-based heap.
constexpr int HEAP_SIZE = 2 * L_CODES + 1;

// Block types go in the 3-bit block header, shifted left by one above the final-block bit.
constexpr int STORED_BLOCK = 0;
constexpr int STATIC_TREES = 1;
constexpr int DYN_TREES = 2;

// Code-length symbols: 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros and 18
// writes 11 to 138 zeros, with 2, 3 and 7 extra bits as in extra_blbits.
constexpr int REP_3_6 = 16;
constexpr int REPZ_3_10 = 17;
constexpr int REPZ_11_138 = 18;

// Code 28 has no extra bits, as it stands for the single length 258.
constexpr int extra_lbits[LENGTH_CODES]
    = { 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0 };
// Codes 0 to 15 cover distances 0 to 255, counted from zero; the later codes are laid out in steps
// of 128.
constexpr int extra_dbits[D_CODES]
    = { 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13 };
constexpr int extra_blbits[BL_CODES] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7 };
// Order in which code-length-code lengths are sent; build_bl_tree trims trailing zeros of this
// order, keeping at least four.
constexpr BYTE bl_order[BL_CODES] = { 16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15 };

// Search parameters of one level: good_length quarters the chain search once the previous match
// reaches it, max_lazy bounds lazy searching and, in the fast path, which matches get their inner
// strings hashed, nice_length ends a search early and max_chain caps chain steps.
struct Config {
    WORD good_length;
    WORD max_lazy;
    WORD nice_length;
    WORD max_chain;
};

// Indexed by the level; rows up to 3 run deflate_fast, the rest deflate_lazy.
constexpr Config configuration_table[10] = {
    { 0, 0, 0, 0 },
    { 4, 4, 8, 4 },
    { 4, 5, 16, 8 },
    { 4, 6, 32, 32 },
    { 4, 4, 16, 16 },
    { 8, 16, 32, 32 },
    { 8, 16, 128, 128 },
    { 8, 32, 128, 256 },
    { 32, 128, 258, 1024 },
    { 32, 258, 258, 4096 },
};

// One tree node: frequency while the tree is built, then the code; parent while built, then the
// code length.
struct CtData {
    WORD fc;
    WORD dl;
};

// Ties a dynamic tree to its fixed counterpart and extra-bit table; build_tree sets max_code to
// the largest symbol with nonzero frequency, and extra_base is the first symbol carrying extra
// bits.
struct TreeDesc {
    CtData* dyn_tree;
    int max_code;
    const CtData* static_tree;
    const int* extra_bits;
    int extra_base;
    int elems;
    int max_length;
};

// Huffman codes go out most significant bit first while send_bits packs low bits first, hence the
// reversal; code 0b011 with len 3 gives 0b110.
unsigned bi_reverse(unsigned code, int len)
{
    unsigned res = 0;
    do {
        res |= code & 1;
        code >>= 1;
        res <<= 1;
    } while (--len > 0);
    return res >> 1;
}

// Count of equal leading bytes of a and b, at most max.
inline unsigned CommonLength(const BYTE* a, const BYTE* b, unsigned max)
{
    unsigned n = 0;
    // On little-endian machines the first differing byte of two 8-byte words is the lowest nonzero
    // byte of their XOR: a difference only at byte 2 puts the lowest set bit between 16 and 23,
    // and 16 / 8 = 2.
    if constexpr (std::endian::native == std::endian::little) {
        while (n + 8 <= max) {
            uint64_t x, y;
            std::memcpy(&x, a + n, 8);
            std::memcpy(&y, b + n, 8);
            if (x != y)
                return n + static_cast<unsigned>(std::countr_zero(x ^ y)) / 8;
            n += 8;
        }
    }
    // Compares the last fewer than eight bytes, or every byte on big-endian machines.
    while (n < max && a[n] == b[n])
        n++;
    return n;
}

class CDeflateState {
public:
    // The window, slack included, and m_prev are zeroed so early chain walks and match reads see
    // defined bytes; m_head is cleared in lm_init.
    CDeflateState(int level, const ZipDeflateRead& read, const ZipDeflateFlush& flush, BYTE* out, DWORD outSize)
        : m_level(level)
        , m_read(read)
        , m_flush(flush)
        , m_out(out)
        , m_outSize(outSize)
    {
        m_window = std::make_unique<BYTE[]>(WINDOW_SIZE + WINDOW_SLACK);
        m_head = std::make_unique<WORD[]>(HASH_SIZE);
        m_prev = std::make_unique<WORD[]>(WSIZE);
        m_l_buf = std::make_unique<BYTE[]>(LIT_BUFSIZE);
        m_d_buf = std::make_unique<WORD[]>(DIST_BUFSIZE);
        m_flag_buf = std::make_unique<BYTE[]>(LIT_BUFSIZE / 8);
        std::memset(m_window.get(), 0, WINDOW_SIZE + WINDOW_SLACK);
        std::memset(m_prev.get(), 0, WSIZE * sizeof(WORD));
    }

    // Builds the code tables, fills the window, compresses to the end of input and gives the
    // compressed size; flags gains the ZIP deflate option bits for the level.
    ZipDeflateResult Run(WORD& flags)
    {
        // An out-of-range level is recorded as a failure; the clamp still keeps the table index
        // inside its ten rows.
        if (m_level < 1 || m_level > 8)
            Fail("level out of range");
        const int row = std::clamp(m_level, 0, 9);
        ct_init();
        lm_init(row, flags);
        const ULONGLONG size = row <= 3 ? deflate_fast() : deflate_lazy();
        // Block lengths are summed in bits apart from the bytes actually written, so a mismatch
        // catches output the flush callback refused.
        if (m_compressed_len % 8 != 0 || size != m_bytes_out)
            Fail("compressed length disagrees with the bytes written");
        ZipDeflateResult result;
        result.compressedSize = size;
        result.failed = m_failure != nullptr;
        return result;
    }

private:
    // Only the first failure is kept; compression carries on after it.
    void Fail(const char* what)
    {
        if (!m_failure)
            m_failure = what;
    }

    // --- output -------------------------------------------------------------------------------

    void flush_outbuf()
    {
        // Any nonzero return from the callback empties the buffer; a zero return leaves it full,
        // so the next put drops its bytes without counting them in m_bytes_out.
        if (m_outcnt == 0)
            return;
        if (m_flush(m_out, m_outcnt) != 0)
            m_outcnt = 0;
    }

    void put_byte(unsigned c)
    {
        // If a flush frees no room, the byte is dropped uncounted.
        if (m_outcnt + 1 > m_outSize)
            flush_outbuf();
        if (m_outcnt + 1 > m_outSize)
            return;
        m_out[m_outcnt++] = static_cast<BYTE>(c);
        m_bytes_out++;
    }

    void put_short(unsigned w)
    {
        if (m_outcnt + 2 > m_outSize)
            flush_outbuf();
        if (m_outcnt + 2 > m_outSize)
            return;
        // Low byte first.
        m_out[m_outcnt++] = static_cast<BYTE>(w & 0xff);
        m_out[m_outcnt++] = static_cast<BYTE>((w >> 8) & 0xff);
        m_bytes_out += 2;
    }

    void send_bits(unsigned value, int length)
    {
        // Lengths from 1 to 15 fit the spill logic below; any other length is a failure and sends
        // nothing.
        if (length <= 0 || length > 15) {
            Fail("bad bit count");
            return;
        }
        // The value straddles the word: its low bits complete 16 and go out, the rest start the
        // next word. With 14 bits pending and a 5-bit value, 2 bits finish the word, value >> 2
        // stays, and 14 + 5 - 16 = 3 bits remain.
        if (m_bi_valid > 16 - length) {
            m_bi_buf |= static_cast<WORD>(value << m_bi_valid);
            put_short(m_bi_buf);
            m_bi_buf = static_cast<WORD>(value >> (16 - m_bi_valid));
            m_bi_valid += length - 16;
        } else {
            m_bi_buf |= static_cast<WORD>(value << m_bi_valid);
            m_bi_valid += length;
        }
    }

    void send_code(int c, const CtData* tree) { send_bits(tree[c].fc, tree[c].dl); }

    // Pads to a byte and hands the output buffer to the archive.
    void bi_windup()
    {
        // More than 8 pending bits need two bytes; the zero bits above the valid ones pad the last
        // byte.
        if (m_bi_valid > 8)
            put_short(m_bi_buf);
        else if (m_bi_valid > 0)
            put_byte(m_bi_buf);
        m_bi_buf = 0;
        m_bi_valid = 0;
        flush_outbuf();
    }

    // A stored block's length, its complement and the bytes; the bytes go straight to the archive.
    void copy_block(const BYTE* buf, unsigned len)
    {
        // The length fields must start on a byte boundary, so pending bits are padded out first.
        bi_windup();
        put_short(len);
        put_short(~len & 0xffff);
        // The header goes out before the data, which skips m_out and is handed to the callback
        // straight from the window.
        flush_outbuf();
        if (len == 0)
            return;
        if (m_outcnt != 0)
            return; // the archive took nothing; the writer has recorded its failure
        DWORD done = 0;
        // Partial takes are retried until the callback returns zero; only bytes it accepted count
        // toward m_bytes_out.
        while (done < len) {
            const DWORD n = m_flush(buf + done, len - done);
            if (n == 0)
                break;
            done += n;
        }
        m_bytes_out += done;
    }

    // --- code tables and trees ----------------------------------------------------------------

    void ct_init()
    {
        // Maps each match length less three (0 to 255) to its length code and records each code's
        // first value; code 8, the first with one extra bit, starts at 8, that is length 11.
        int length = 0;
        int code;
        for (code = 0; code < LENGTH_CODES - 1; code++) {
            m_base_length[code] = length;
            for (int n = 0; n < (1 << extra_lbits[code]); n++)
                m_length_code[length++] = static_cast<BYTE>(code);
        }
        if (length != 256)
            Fail("length table does not cover 256 lengths");
        // Length 258 has a code of its own, which replaces the last entry of code 27.
        m_length_code[255] = static_cast<BYTE>(code);
        // Code 28 sends no extra bits, so this base never reaches the output.
        m_base_length[code] = 0;

        // Distances below 256 map directly; larger ones map through dist >> 7 from slot 256, as
        // d_code reads them. Distance 300: 300 >> 7 = 2, slot 258 holds code 16 with base 256, so
        // 44 goes out in its 7 extra bits.
        int dist = 0;
        for (code = 0; code < 16; code++) {
            m_base_dist[code] = dist;
            for (int n = 0; n < (1 << extra_dbits[code]); n++)
                m_dist_code[dist++] = static_cast<BYTE>(code);
        }
        if (dist != 256)
            Fail("distance table does not cover 256 distances");
        dist >>= 7;
        for (; code < D_CODES; code++) {
            m_base_dist[code] = dist << 7;
            for (int n = 0; n < (1 << (extra_dbits[code] - 7)); n++)
                m_dist_code[256 + dist++] = static_cast<BYTE>(code);
        }
        if (dist != 256)
            Fail("distance table does not cover 256 far slots");

        // Fixed literal/length code: 8, 9, 7 and 8 bits for symbols 0 to 143, 144 to 255, 256 to
        // 279 and 280 to 287; 286 and 287 are never sent but complete the code so gen_codes can
        // assign it.
        std::fill(std::begin(m_bl_count), std::end(m_bl_count), 0);
        int n = 0;
        while (n <= 143)
            m_static_ltree[n++].dl = 8, m_bl_count[8]++;
        while (n <= 255)
            m_static_ltree[n++].dl = 9, m_bl_count[9]++;
        while (n <= 279)
            m_static_ltree[n++].dl = 7, m_bl_count[7]++;
        while (n <= 287)
            m_static_ltree[n++].dl = 8, m_bl_count[8]++;
        gen_codes(m_static_ltree, L_CODES + 1);
        // Fixed distance codes are plain 5-bit numbers, reversed for low-bit-first output.
        for (n = 0; n < D_CODES; n++) {
            m_static_dtree[n].dl = 5;
            m_static_dtree[n].fc = static_cast<WORD>(bi_reverse(n, 5));
        }

        // Literal/length symbols carry extra bits from 257, the first length code, on.
        m_l_desc = { m_dyn_ltree, 0, m_static_ltree, extra_lbits, LITERALS + 1, L_CODES, MAX_BITS };
        m_d_desc = { m_dyn_dtree, 0, m_static_dtree, extra_dbits, 0, D_CODES, MAX_BITS };
        m_bl_desc = { m_bl_tree, 0, nullptr, extra_blbits, 0, BL_CODES, MAX_BL_BITS };
        init_block();
    }

    // Clears frequencies and symbol counters for a new block; END_BLOCK starts at one because
    // every block ends with it.
    void init_block()
    {
        for (int n = 0; n < L_CODES; n++)
            m_dyn_ltree[n].fc = 0;
        for (int n = 0; n < D_CODES; n++)
            m_dyn_dtree[n].fc = 0;
        for (int n = 0; n < BL_CODES; n++)
            m_bl_tree[n].fc = 0;
        m_dyn_ltree[END_BLOCK].fc = 1;
        m_opt_len = 0;
        m_static_len = 0;
        m_last_lit = 0;
        m_last_dist = 0;
        m_last_flags = 0;
        m_flags = 0;
        m_flag_bit = 1;
    }

    // Takes a distance counted from zero; the two ranges are laid out in ct_init.
    int d_code(unsigned dist) const { return dist < 256 ? m_dist_code[dist] : m_dist_code[256 + (dist >> 7)]; }

    // Equal frequencies go to the shallower subtree, which keeps code lengths down.
    bool smaller(const CtData* tree, int n, int m) const
    {
        return tree[n].fc < tree[m].fc || (tree[n].fc == tree[m].fc && m_depth[n] <= m_depth[m]);
    }

    // Sifts m_heap[k] down a 1-based min-heap whose children of k sit at 2k and 2k + 1.
    void pqdownheap(const CtData* tree, int k)
    {
        const int v = m_heap[k];
        int j = k << 1;
        while (j <= m_heap_len) {
            if (j < m_heap_len && smaller(tree, m_heap[j + 1], m_heap[j]))
                j++;
            if (smaller(tree, v, m_heap[j]))
                break;
            m_heap[k] = m_heap[j];
            k = j;
            j <<= 1;
        }
        m_heap[k] = v;
    }

    // Turns parent links into code lengths: m_heap from m_heap_max up lists the root first and
    // each node after its parent, so one pass gives each node its parent's length plus one.
    // Lengths past max_length are capped and counted as overflow, and each leaf adds frequency
    // times code plus extra bits to m_opt_len and, with a fixed tree, m_static_len.
    void gen_bitlen(TreeDesc& desc)
    {
        CtData* tree = desc.dyn_tree;
        const CtData* stree = desc.static_tree;
        const int max_length = desc.max_length;
        int overflow = 0;

        for (int bits = 0; bits <= MAX_BITS; bits++)
            m_bl_count[bits] = 0;

        tree[m_heap[m_heap_max]].dl = 0; // the root
        int h;
        for (h = m_heap_max + 1; h < HEAP_SIZE; h++) {
            const int n = m_heap[h];
            int bits = tree[tree[n].dl].dl + 1;
            if (bits > max_length) {
                bits = max_length;
                overflow++;
            }
            tree[n].dl = static_cast<WORD>(bits);
            if (n > desc.max_code)
                continue; // not a leaf
            m_bl_count[bits]++;
            const int xbits = n >= desc.extra_base ? desc.extra_bits[n - desc.extra_base] : 0;
            const ULONGLONG f = tree[n].fc;
            m_opt_len += f * static_cast<ULONGLONG>(bits + xbits);
            if (stree)
                m_static_len += f * static_cast<ULONGLONG>(stree[n].dl + xbits);
        }
        if (overflow == 0)
            return;

        // Each pass makes a leaf from the deepest level below max_length and one leaf from
        // max_length siblings one level down, which makes room for two capped leaves, so overflow
        // drops by two.
        do {
            int bits = max_length - 1;
            while (m_bl_count[bits] == 0)
                bits--;
            m_bl_count[bits]--;
            m_bl_count[bits + 1] += 2;
            m_bl_count[max_length]--;
            overflow -= 2;
        } while (overflow > 0);

        // Hand the lengths out again, longest first, to the leaves in order of rising frequency.
        h = HEAP_SIZE;
        for (int bits = max_length; bits != 0; bits--) {
            int n = m_bl_count[bits];
            while (n != 0) {
                // Walking m_heap down from its end visits nodes by rising frequency; internal
                // nodes are skipped.
                const int m = m_heap[--h];
                if (m > desc.max_code)
                    continue;
                if (tree[m].dl != bits) {
                    // The signed change wraps correctly in the unsigned sum.
                    m_opt_len += (static_cast<LONGLONG>(bits) - tree[m].dl) * static_cast<LONGLONG>(tree[m].fc);
                    tree[m].dl = static_cast<WORD>(bits);
                }
                n--;
            }
        }
    }

    // Assigns canonical codes: the first code of each length is the previous length's first code
    // plus that length's count, doubled. Lengths A 1, B 2, C 2 give next_code 0 and (0 + 1) << 1 =
    // 2, so A = 0, B = 10, C = 11, each then reversed.
    void gen_codes(CtData* tree, int max_code)
    {
        WORD next_code[MAX_BITS + 1];
        unsigned code = 0;
        for (int bits = 1; bits <= MAX_BITS; bits++) {
            code = (code + m_bl_count[bits - 1]) << 1;
            next_code[bits] = static_cast<WORD>(code);
        }
        // The last 15-bit code must be all ones, which holds only when the counts fill the code
        // space exactly.
        if (code + m_bl_count[MAX_BITS] - 1 != (1u << MAX_BITS) - 1)
            Fail("inconsistent code counts");
        for (int n = 0; n <= max_code; n++) {
            const int len = tree[n].dl;
            if (len == 0)
                continue;
            tree[n].fc = static_cast<WORD>(bi_reverse(next_code[len]++, len));
        }
    }

    // Builds a Huffman tree from the frequencies in desc's dyn_tree, then its lengths and codes;
    // internal nodes take indices from elems up, and each node's dl holds its parent until
    // gen_bitlen.
    void build_tree(TreeDesc& desc)
    {
        CtData* tree = desc.dyn_tree;
        const CtData* stree = desc.static_tree;
        const int elems = desc.elems;
        int max_code = -1;

        m_heap_len = 0;
        // m_heap holds two regions: the heap grows up from 1, and nodes taken off it are stacked
        // down from HEAP_SIZE for gen_bitlen.
        m_heap_max = HEAP_SIZE;
        for (int n = 0; n < elems; n++) {
            if (tree[n].fc != 0) {
                m_heap[++m_heap_len] = max_code = n;
                m_depth[n] = 0;
            } else {
                tree[n].dl = 0;
            }
        }
        // A code needs two symbols at least; the extra one costs no bits in the estimates.
        while (m_heap_len < 2) {
            // The padding symbol is max_code + 1 while max_code is below 2, otherwise symbol 0.
            const int node = m_heap[++m_heap_len] = (max_code < 2 ? ++max_code : 0);
            tree[node].fc = 1;
            m_depth[node] = 0;
            m_opt_len--;
            if (stree)
                m_static_len -= stree[node].dl;
        }
        desc.max_code = max_code;

        for (int n = m_heap_len / 2; n >= 1; n--)
            pqdownheap(tree, n);

        // Joins the two least frequent nodes until one is left: both are stacked at the top of
        // m_heap, and the new node takes their summed frequency and their greater depth plus one.
        // Frequencies 2, 3 and 5 join 2 and 3 into a node of 5, then that node and the leaf into
        // the root.
        int node = elems;
        do {
            const int n = m_heap[1];
            m_heap[1] = m_heap[m_heap_len--];
            pqdownheap(tree, 1);
            const int m = m_heap[1];
            m_heap[--m_heap_max] = n;
            m_heap[--m_heap_max] = m;
            tree[node].fc = static_cast<WORD>(tree[n].fc + tree[m].fc);
            m_depth[node] = static_cast<BYTE>(std::max(m_depth[n], m_depth[m]) + 1);
            tree[n].dl = tree[m].dl = static_cast<WORD>(node);
            m_heap[1] = node++;
            pqdownheap(tree, 1);
        } while (m_heap_len >= 2);
        // The root is stacked last, so gen_bitlen finds it at m_heap_max.
        m_heap[--m_heap_max] = m_heap[1];

        gen_bitlen(desc);
        gen_codes(tree, max_code);
    }

    // Counts how often each code-length symbol will be used to run-length code the lengths of tree
    // up to max_code; send_tree must cut the same runs.
    void scan_tree(CtData* tree, int max_code)
    {
        int prevlen = -1;
        int nextlen = tree[0].dl;
        int count = 0;
        int max_count = 7;
        int min_count = 4;
        if (nextlen == 0)
            max_count = 138, min_count = 3;
        // No real length equals the guard, so the final run always ends at max_code; send_tree,
        // called with the same max_code, reads this guard too.
        tree[max_code + 1].dl = 0xffff; // guard
        for (int n = 0; n <= max_code; n++) {
            const int curlen = nextlen;
            nextlen = tree[n + 1].dl;
            // A run grows while the length repeats and stays under max_count.
            if (++count < max_count && curlen == nextlen)
                continue;
            // Runs shorter than min_count are counted as separate lengths; longer nonzero runs as
            // the length, unless it repeats the previous run's, plus code 16; zero runs as 17 or
            // 18.
            if (count < min_count)
                m_bl_tree[curlen].fc = static_cast<WORD>(m_bl_tree[curlen].fc + count);
            else if (curlen != 0) {
                if (curlen != prevlen)
                    m_bl_tree[curlen].fc++;
                m_bl_tree[REP_3_6].fc++;
            } else if (count <= 10)
                m_bl_tree[REPZ_3_10].fc++;
            else
                m_bl_tree[REPZ_11_138].fc++;
            count = 0;
            prevlen = curlen;
            // A run cut by max_count goes on with code 16 alone, as the length is already known,
            // so it may hold 3 to 6.
            if (nextlen == 0)
                max_count = 138, min_count = 3;
            else if (curlen == nextlen)
                max_count = 6, min_count = 3;
            else
                max_count = 7, min_count = 4;
        }
    }

    // Sends the runs scan_tree counted. Five lengths of 5 after a different length go out as one
    // 5, then code 16 with extra bits 4 - 3 = 1.
    void send_tree(const CtData* tree, int max_code)
    {
        int prevlen = -1;
        int nextlen = tree[0].dl;
        int count = 0;
        int max_count = 7;
        int min_count = 4;
        if (nextlen == 0)
            max_count = 138, min_count = 3;
        for (int n = 0; n <= max_code; n++) {
            const int curlen = nextlen;
            nextlen = tree[n + 1].dl;
            if (++count < max_count && curlen == nextlen)
                continue;
            if (count < min_count) {
                do
                    send_code(curlen, m_bl_tree);
                while (--count != 0);
            } else if (curlen != 0) {
                if (curlen != prevlen) {
                    send_code(curlen, m_bl_tree);
                    count--;
                }
                send_code(REP_3_6, m_bl_tree);
                send_bits(count - 3, 2);
            } else if (count <= 10) {
                send_code(REPZ_3_10, m_bl_tree);
                send_bits(count - 3, 3);
            } else {
                send_code(REPZ_11_138, m_bl_tree);
                send_bits(count - 11, 7);
            }
            count = 0;
            prevlen = curlen;
            if (nextlen == 0)
                max_count = 138, min_count = 3;
            else if (curlen == nextlen)
                max_count = 6, min_count = 3;
            else
                max_count = 7, min_count = 4;
        }
    }

    // Builds the tree for the code lengths of both dynamic trees and returns the bl_order index of
    // the last length sent, at least 3; m_opt_len gains 3 bits per length sent plus 5, 5 and 4
    // bits for the three counts.
    int build_bl_tree()
    {
        scan_tree(m_dyn_ltree, m_l_desc.max_code);
        scan_tree(m_dyn_dtree, m_d_desc.max_code);
        build_tree(m_bl_desc);
        int max_blindex;
        for (max_blindex = BL_CODES - 1; max_blindex >= 3; max_blindex--) {
            if (m_bl_tree[bl_order[max_blindex]].dl != 0)
                break;
        }
        m_opt_len += 3 * (max_blindex + 1) + 5 + 5 + 4;
        return max_blindex;
    }

    // The dynamic block header: symbol counts less 257, 1 and 4, then code-length-code lengths in
    // bl_order, then both trees' lengths run-length coded.
    void send_all_trees(int lcodes, int dcodes, int blcodes)
    {
        if (lcodes < 257 || dcodes < 1 || blcodes < 4)
            Fail("not enough codes");
        if (lcodes > L_CODES || dcodes > D_CODES || blcodes > BL_CODES)
            Fail("too many codes");
        send_bits(lcodes - 257, 5);
        send_bits(dcodes - 1, 5);
        send_bits(blcodes - 4, 4);
        for (int rank = 0; rank < blcodes; rank++)
            send_bits(m_bl_tree[bl_order[rank]].dl, 3);
        send_tree(m_dyn_ltree, lcodes - 1);
        send_tree(m_dyn_dtree, dcodes - 1);
    }

    // Replays the block's symbols: each flag byte covers eight symbols, low bit first, and a set
    // bit marks a match whose length less three is in m_l_buf and distance less one in m_d_buf.
    void compress_block(const CtData* ltree, const CtData* dtree)
    {
        unsigned lx = 0, dx = 0, fx = 0;
        unsigned flag = 0;
        if (m_last_lit != 0) {
            do {
                if ((lx & 7) == 0)
                    flag = m_flag_buf[fx++];
                unsigned lc = m_l_buf[lx++];
                if ((flag & 1) == 0) {
                    send_code(lc, ltree);
                } else {
                    // lc 8, length 11, is code 8, sent as symbol 265 with one extra bit of 0.
                    int code = m_length_code[lc];
                    send_code(code + LITERALS + 1, ltree);
                    int extra = extra_lbits[code];
                    if (extra != 0)
                        send_bits(lc - m_base_length[code], extra);
                    unsigned dist = m_d_buf[dx++];
                    code = d_code(dist);
                    if (code >= D_CODES) {
                        Fail("bad distance code");
                        code = D_CODES - 1;
                    }
                    send_code(code, dtree);
                    extra = extra_dbits[code];
                    if (extra != 0)
                        send_bits(dist - m_base_dist[code], extra);
                }
                flag >>= 1;
            } while (lx < m_last_lit);
        }
        send_code(END_BLOCK, ltree);
    }

    // Records a literal (dist 0, lc the byte) or a match (lc = length - 3); true when the block
    // must end.
    bool ct_tally(unsigned dist, unsigned lc)
    {
        m_l_buf[m_last_lit++] = static_cast<BYTE>(lc);
        if (dist == 0) {
            m_dyn_ltree[lc].fc++;
        } else {
            // Distances are kept less one, as d_code's tables count from zero.
            dist--;
            const int dcode = dist < MAX_DIST ? d_code(dist) : D_CODES;
            if (lc > MAX_MATCH - MIN_MATCH || dcode >= D_CODES) {
                Fail("bad match in ct_tally");
            } else {
                m_dyn_ltree[m_length_code[lc] + LITERALS + 1].fc++;
                m_dyn_dtree[dcode].fc++;
            }
            m_d_buf[m_last_dist++] = static_cast<WORD>(dist);
            m_flags |= m_flag_bit;
        }
        m_flag_bit <<= 1;
        // Every eighth symbol completes a flag byte.
        if ((m_last_lit & 7) == 0) {
            m_flag_buf[m_last_flags++] = static_cast<BYTE>(m_flags);
            m_flags = 0;
            m_flag_bit = 1;
        }
        // From level 3, every 4,096 symbols the block ends early when matches are under half the
        // symbols and an estimate of its coded size, 8 bits per symbol plus 5 and extra bits per
        // distance, is under half the input it spans.
        if (m_level > 2 && (m_last_lit & 0xfff) == 0) {
            ULONGLONG out_length = static_cast<ULONGLONG>(m_last_lit) * 8;
            const LONGLONG in_length = static_cast<LONGLONG>(m_strstart) - m_block_start;
            for (int dcode = 0; dcode < D_CODES; dcode++)
                out_length += static_cast<ULONGLONG>(m_dyn_dtree[dcode].fc) * (5 + extra_dbits[dcode]);
            out_length >>= 3;
            if (m_last_dist < m_last_lit / 2 && static_cast<LONGLONG>(out_length) < in_length / 2)
                return true;
        }
        // Stopping at LIT_BUFSIZE - 1 keeps the partial flag byte flush_block stores inside
        // m_flag_buf: 32,767 / 8 = 4,095.
        return m_last_lit == LIT_BUFSIZE - 1 || m_last_dist == DIST_BUFSIZE;
    }

    // Codes the block that ends at the current position; gives the compressed length in bytes.
    ULONGLONG flush_block(bool eof)
    {
        // After a window slide m_block_start may be negative, its bytes gone; such a block can't
        // be stored.
        const BYTE* buf = m_block_start >= 0 ? m_window.get() + m_block_start : nullptr;
        const ULONGLONG stored_len = static_cast<ULONGLONG>(static_cast<LONGLONG>(m_strstart) - m_block_start);

        // The unfinished flag byte is stored so compress_block sees the last symbols' bits.
        m_flag_buf[m_last_flags] = static_cast<BYTE>(m_flags);
        build_tree(m_l_desc);
        build_tree(m_d_desc);
        const int max_blindex = build_bl_tree();

        // Byte estimates of both coded forms, with 3 header bits, rounded up.
        const ULONGLONG opt_lenb0 = (m_opt_len + 3 + 7) >> 3;
        const ULONGLONG static_lenb = (m_static_len + 3 + 7) >> 3;
        const ULONGLONG opt_lenb = std::min(opt_lenb0, static_lenb);

        // A stored block costs its bytes plus 4 length bytes, and is chosen only when that is no
        // more than both coded forms.
        if (stored_len + 4 <= opt_lenb && buf != nullptr) {
            // A stored block holds at most 65,535 bytes; a longer one is sent in parts.
            ULONGLONG done = 0;
            do {
                const unsigned part = static_cast<unsigned>(std::min<ULONGLONG>(stored_len - done, 0xffff));
                const bool last = done + part == stored_len;
                send_bits((STORED_BLOCK << 1) + (eof && last ? 1 : 0), 3);
                // The header bits are padded to a byte, then the 4 length bytes and the data
                // follow, all counted in bits.
                m_compressed_len = (m_compressed_len + 3 + 7) & ~static_cast<ULONGLONG>(7);
                m_compressed_len += static_cast<ULONGLONG>(part + 4) << 3;
                copy_block(buf + done, part);
                done += part;
            } while (done < stored_len);
        } else if (static_lenb == opt_lenb) {
            // Fixed codes are also chosen when they tie with the dynamic estimate.
            send_bits((STATIC_TREES << 1) + (eof ? 1 : 0), 3);
            compress_block(m_static_ltree, m_static_dtree);
            m_compressed_len += 3 + m_static_len;
        } else {
            send_bits((DYN_TREES << 1) + (eof ? 1 : 0), 3);
            send_all_trees(m_l_desc.max_code + 1, m_d_desc.max_code + 1, max_blindex + 1);
            compress_block(m_dyn_ltree, m_dyn_dtree);
            m_compressed_len += 3 + m_opt_len;
        }
        // Counts reset only after compress_block has read them.
        init_block();
        if (eof) {
            bi_windup();
            m_compressed_len = (m_compressed_len + 7) & ~static_cast<ULONGLONG>(7);
        }
        // At end of input the total is byte aligned; between blocks the shift drops pending bits.
        return m_compressed_len >> 3;
    }

    // --- matching -----------------------------------------------------------------------------

    DWORD ReadInput(BYTE* buf, DWORD size)
    {
        // A reply of 0xFFFFFFFF counts as end of input like 0, and a count above the request is
        // cut to it.
        if (size == 0)
            return 0;
        const DWORD n = m_read(buf, size);
        return n == 0xFFFFFFFFu ? 0 : std::min(n, size);
    }

    void update_hash(unsigned c) { m_ins_h = ((m_ins_h << H_SHIFT) ^ c) & HASH_MASK; }

    // Enters the string at pos into its hash chain and gives the previous head of that chain.
    unsigned insert_string(unsigned pos)
    {
        // The two bytes before were already mixed in, so adding the third completes the hash of
        // the three bytes at pos.
        update_hash(m_window[pos + MIN_MATCH - 1]);
        const unsigned head = m_head[m_ins_h];
        // m_prev is indexed by position modulo WSIZE and links each string to the previous one
        // with the same hash.
        m_prev[pos & WMASK] = static_cast<WORD>(head);
        m_head[m_ins_h] = static_cast<WORD>(pos);
        return head;
    }

    // Loads the level's search parameters, clears the chain heads and fills the window; empty
    // input sets m_eofile with no look-ahead, so the deflate loops go straight to a final block
    // with no symbols.
    void lm_init(int row, WORD& flags)
    {
        const Config& config = configuration_table[row];
        m_max_lazy_match = config.max_lazy;
        m_good_match = config.good_length;
        m_nice_match = config.nice_length;
        m_max_chain_length = config.max_chain;
        std::memset(m_head.get(), 0, HASH_SIZE * sizeof(WORD));
        // ZIP's deflate option bits: 0x0004 marks fast, 0x0002 maximum compression.
        if (m_level == 1 || m_level == 2)
            flags |= 0x0004;
        else if (m_level == 8)
            flags |= 0x0002;

        m_strstart = 0;
        m_block_start = 0;
        m_lookahead = ReadInput(m_window.get(), WINDOW_SIZE);
        if (m_lookahead == 0) {
            m_eofile = true;
            return;
        }
        m_eofile = false;
        // A callback may return fewer bytes than asked, so reading repeats until MIN_LOOKAHEAD
        // bytes are in or input ends.
        while (m_lookahead < MIN_LOOKAHEAD && !m_eofile)
            fill_window();
        // Primes the rolling hash with the first two bytes, so insert_string at position 0 hashes
        // the first three.
        m_ins_h = 0;
        for (unsigned j = 0; j < MIN_MATCH - 1; j++)
            update_hash(m_window[j]);
    }

    // Tops up the look-ahead; once strstart reaches WSIZE + MAX_DIST, 65,274, the upper half moves
    // down and every position drops by WSIZE. With 100 bytes of look-ahead there, more = 65,536 -
    // 100 - 65,274 = 162, then 32,930 after the slide.
    void fill_window()
    {
        unsigned more = WINDOW_SIZE - m_lookahead - m_strstart;
        if (m_strstart >= WSIZE + MAX_DIST) {
            std::memcpy(m_window.get(), m_window.get() + WSIZE, WSIZE);
            m_match_start -= WSIZE;
            m_strstart -= WSIZE;
            m_block_start -= WSIZE;
            for (unsigned n = 0; n < HASH_SIZE; n++) {
                const unsigned m = m_head[n];
                // Entries pointing into the discarded half become 0, which the chain walk and the
                // hash_head checks treat as the end of a chain.
                m_head[n] = static_cast<WORD>(m >= WSIZE ? m - WSIZE : 0);
            }
            for (unsigned n = 0; n < WSIZE; n++) {
                const unsigned m = m_prev[n];
                m_prev[n] = static_cast<WORD>(m >= WSIZE ? m - WSIZE : 0);
            }
            more += WSIZE;
        }
        if (!m_eofile) {
            const DWORD n = ReadInput(m_window.get() + m_strstart + m_lookahead, more);
            if (n == 0)
                m_eofile = true;
            else
                m_lookahead += n;
        }
    }

    static WORD Load16(const BYTE* p)
    {
        WORD w;
        std::memcpy(&w, p, 2);
        return w;
    }

    // Walks the hash chain from cur_match for a match longer than m_prev_length, storing the best
    // start in m_match_start; the walk stops at a position at or below strstart - MAX_DIST, when
    // the step budget runs out, or at nice_match.
    unsigned longest_match(unsigned cur_match)
    {
        unsigned chain_length = m_max_chain_length;
        const BYTE* const window = m_window.get();
        const WORD* const prev = m_prev.get();
        const BYTE* const scan = window + m_strstart;
        unsigned best_len = m_prev_length;
        unsigned match_start = m_match_start;
        const unsigned limit = m_strstart > MAX_DIST ? m_strstart - MAX_DIST : 0;

        // Once the previous match reaches good_match the budget is quartered, with at least one
        // step left.
        if (m_prev_length >= m_good_match)
            chain_length >>= 2;
        if (chain_length == 0)
            chain_length = 1;
        // This lowers the member itself, so nice_match stays at most this look-ahead for all later
        // searches.
        if (m_nice_match > m_lookahead)
            m_nice_match = m_lookahead;
        const unsigned nice_match = m_nice_match;

        // A candidate is compared in full only when the two bytes at the end of the best match so
        // far and the first two bytes agree.
        const WORD scan_start = Load16(scan);
        WORD scan_end = Load16(scan + best_len - 1);
        do {
            const BYTE* match = window + cur_match;
            if (Load16(match + best_len - 1) != scan_end || Load16(match) != scan_start)
                continue;
            // The first two bytes are known equal, so comparison starts at byte 2 for at most 256
            // more; the result may pass the look-ahead, and callers cut it.
            const unsigned len = 2 + CommonLength(scan + 2, match + 2, MAX_MATCH - 2);
            if (len > best_len) {
                match_start = cur_match;
                best_len = len;
                if (len >= nice_match)
                    break;
                scan_end = Load16(scan + best_len - 1);
            }
        } while ((cur_match = prev[cur_match & WMASK]) > limit && --chain_length != 0);
        m_match_start = match_start;
        return best_len;
    }

    // Cheap guard of a match about to be tallied: it lies inside the window and the look-ahead.
    void check_match(unsigned start, unsigned match, unsigned length)
    {
        if (match >= start || start + length > WINDOW_SIZE || length > m_lookahead + 1)
            Fail("invalid match");
    }

    // Greedy matching: at each position the chain is searched and a match of three or more is
    // tallied at once, otherwise one literal; blocks are flushed when ct_tally asks, and the
    // window is refilled before the next position.
    ULONGLONG deflate_fast()
    {
        unsigned hash_head = 0;
        unsigned match_length = 0;
        m_prev_length = MIN_MATCH - 1;
        while (m_lookahead != 0) {
            // With fewer than three bytes left nothing is hashed; position 0 doubles as the empty
            // chain marker.
            hash_head = m_lookahead >= MIN_MATCH ? insert_string(m_strstart) : 0;
            if (hash_head != 0 && m_strstart - hash_head <= MAX_DIST) {
                match_length = longest_match(hash_head);
                if (match_length > m_lookahead)
                    match_length = m_lookahead;
            }
            bool flush;
            // When no search runs, match_length keeps its old value, which is always below
            // MIN_MATCH after a literal or a tallied match.
            if (match_length >= MIN_MATCH) {
                check_match(m_strstart, m_match_start, match_length);
                flush = ct_tally(m_strstart - m_match_start, match_length - MIN_MATCH);
                m_lookahead -= match_length;
                // Short matches have each inner string hashed; longer ones, or ones near the end,
                // are skipped over.
                if (match_length <= m_max_lazy_match && m_lookahead >= MIN_MATCH) {
                    // Every string inside the match goes into the chains; the first one already is.
                    match_length--;
                    do {
                        m_strstart++;
                        insert_string(m_strstart);
                    } while (--match_length != 0);
                    m_strstart++;
                } else {
                    m_strstart += match_length;
                    match_length = 0;
                    // The skipped strings weren't hashed, so the rolling hash is rebuilt from the
                    // first two bytes at the new position.
                    m_ins_h = m_window[m_strstart];
                    update_hash(m_window[m_strstart + 1]);
                }
            } else {
                flush = ct_tally(0, m_window[m_strstart]);
                m_lookahead--;
                m_strstart++;
            }
            // After a flush the next block starts at the current position.
            if (flush) {
                flush_block(false);
                m_block_start = m_strstart;
            }
            while (m_lookahead < MIN_LOOKAHEAD && !m_eofile)
                fill_window();
        }
        return flush_block(true);
    }

    // Lazy matching: a match at one position is held while the next position is searched; it's
    // tallied only if the next match is no longer, otherwise the held byte goes out as a literal
    // and the newer match is held.
    ULONGLONG deflate_lazy()
    {
        unsigned hash_head = 0;
        unsigned prev_match = 0;
        unsigned match_length = MIN_MATCH - 1;
        bool match_available = false;
        while (m_lookahead != 0) {
            hash_head = m_lookahead >= MIN_MATCH ? insert_string(m_strstart) : 0;
            m_prev_length = match_length;
            prev_match = m_match_start;
            match_length = MIN_MATCH - 1;
            // No search runs when the held match already reaches max_lazy_match.
            if (hash_head != 0 && m_prev_length < m_max_lazy_match && m_strstart - hash_head <= MAX_DIST) {
                match_length = longest_match(hash_head);
                if (match_length > m_lookahead)
                    match_length = m_lookahead;
                // A three-byte match more than TOO_FAR back is dropped.
                if (match_length == MIN_MATCH && m_strstart - m_match_start > TOO_FAR)
                    match_length--;
            }
            if (m_prev_length >= MIN_MATCH && match_length <= m_prev_length) {
                check_match(m_strstart - 1, prev_match, m_prev_length);
                const bool flush = ct_tally(m_strstart - 1 - prev_match, m_prev_length - MIN_MATCH);
                // The strings inside the match go into the chains; the first one already is.
                const unsigned data_end = m_strstart + m_lookahead;
                m_lookahead -= m_prev_length - 1;
                unsigned left = m_prev_length - 2;
                do {
                    m_strstart++;
                    if (m_strstart + MIN_MATCH <= data_end)
                        insert_string(m_strstart);
                } while (--left != 0);
                match_available = false;
                match_length = MIN_MATCH - 1;
                m_strstart++;
                if (flush) {
                    flush_block(false);
                    m_block_start = m_strstart;
                }
            } else if (match_available) {
                // The held byte at strstart - 1 goes out as a literal, and the current position
                // becomes the held one.
                if (ct_tally(0, m_window[m_strstart - 1])) {
                    flush_block(false);
                    m_block_start = m_strstart;
                }
                m_strstart++;
                m_lookahead--;
            } else {
                // Nothing is held yet: this position waits to be compared with the next.
                match_available = true;
                m_strstart++;
                m_lookahead--;
            }
            while (m_lookahead < MIN_LOOKAHEAD && !m_eofile)
                fill_window();
        }
        // A byte still held at the end goes out as a literal before the final block.
        if (match_available)
            ct_tally(0, m_window[m_strstart - 1]);
        return flush_block(true);
    }

    // configuration and callbacks
    int m_level;
    // Held by reference; the callbacks must outlive the state, as they do within ZipDeflate.
    const ZipDeflateRead& m_read;
    const ZipDeflateFlush& m_flush;
    BYTE* m_out;
    DWORD m_outSize;
    DWORD m_outcnt = 0;
    // Bytes accepted into m_out or taken directly by the callback; Run compares this with the
    // summed block lengths.
    ULONGLONG m_bytes_out = 0;
    const char* m_failure = nullptr;

    // window and hash chains; window positions are below 65,536, so 16 bits hold them and the
    // chain walk stays in the cache
    std::unique_ptr<BYTE[]> m_window;
    std::unique_ptr<WORD[]> m_head;
    std::unique_ptr<WORD[]> m_prev;
    unsigned m_ins_h = 0;
    unsigned m_strstart = 0;
    unsigned m_match_start = 0;
    // Bytes read in at and after m_strstart.
    unsigned m_lookahead = 0;
    // Length of the held or previous match, which a new match must beat.
    unsigned m_prev_length = MIN_MATCH - 1;
    // Signed because a window slide can take it below zero.
    LONGLONG m_block_start = 0;
    bool m_eofile = false;
    unsigned m_max_lazy_match = 0;
    unsigned m_good_match = 0;
    unsigned m_nice_match = 0;
    unsigned m_max_chain_length = 0;

    // symbol buffers
    std::unique_ptr<BYTE[]> m_l_buf;
    // One byte per symbol in m_l_buf above: a literal, or a match length less three; one entry
    // here per match, its distance less one.
    std::unique_ptr<WORD[]> m_d_buf;
    std::unique_ptr<BYTE[]> m_flag_buf;
    unsigned m_last_lit = 0;
    unsigned m_last_dist = 0;
    unsigned m_last_flags = 0;
    // Flag byte being assembled and the bit the next symbol takes.
    unsigned m_flags = 0;
    unsigned m_flag_bit = 1;

    // trees
    CtData m_dyn_ltree[HEAP_SIZE] = {};
    // Each dynamic tree has room for its internal nodes after the leaves.
    CtData m_dyn_dtree[2 * D_CODES + 1] = {};
    CtData m_bl_tree[2 * BL_CODES + 1] = {};
    // Two extra slots for symbols 286 and 287 of the fixed code.
    CtData m_static_ltree[L_CODES + 2] = {};
    CtData m_static_dtree[D_CODES] = {};
    TreeDesc m_l_desc {};
    TreeDesc m_d_desc {};
    TreeDesc m_bl_desc {};
    int m_bl_count[MAX_BITS + 1] = {};
    int m_heap[2 * L_CODES + 1] = {};
    int m_heap_len = 0;
    int m_heap_max = 0;
    // Subtree heights, for the tie break in smaller.
    BYTE m_depth[2 * L_CODES + 1] = {};
    BYTE m_length_code[MAX_MATCH - MIN_MATCH + 1] = {};
    // 256 direct distance slots plus 256 slots indexed by dist >> 7.
    BYTE m_dist_code[512] = {};
    int m_base_length[LENGTH_CODES] = {};
    int m_base_dist[D_CODES] = {};

    // lengths in bits
    ULONGLONG m_opt_len = 0;
    // m_opt_len above and this estimate the current block in bits with dynamic and fixed codes;
    // m_compressed_len sums all blocks sent.
    ULONGLONG m_static_len = 0;
    ULONGLONG m_compressed_len = 0;

    // bit writer
    WORD m_bi_buf = 0;
    // Count of pending bits in m_bi_buf, filled from bit 0 up.
    int m_bi_valid = 0;
};

} // namespace

ZipDeflateResult ZipDeflate(
    int level, const ZipDeflateRead& read, const ZipDeflateFlush& flush, BYTE* outBuffer, DWORD outSize, WORD& flags)
{
    // make_unique keeps the several kilobytes of inline tables off the stack.
    auto state = std::make_unique<CDeflateState>(level, read, flush, outBuffer, outSize);
    return state->Run(flags);
}
