/*
 * Decodes an Ogg Vorbis block held in memory into PCM pieces of whatever size the caller asks for.
 * Both ways of opening end in OpenOn, which hands vorbisfile the thunks; these lead back to this
 * object, whose position in the block serves as the file pointer. Decode first copies what the
 * last call left over, then reads on until the request is full and keeps the surplus for the next
 * call. Close and a failure inside OpenOn both end in Reset, so the object can be opened again.
 */
#include "sound/ogg/OggVorbis.h"

#include <cstring>

#include "engine/log/ErrorLog.h"

namespace {
// A damaged stream gives holes; after this many in a row without audio it counts as ended.
constexpr int kMaxHoles = 64;
// Must not exceed kLeftoverSize: nearly a whole read can become surplus and has to fit m_leftover.
constexpr uint32_t kScratchSize = 4096;
}  // namespace

COggVorbis::COggVorbis() = default;

COggVorbis::~COggVorbis() { Close(); }

// Counts whole items like fread, but moves on by bytes: with 10 bytes left, a read of 3 items of 4
// copies 10 bytes, returns 2 and leaves the position at the end.
size_t COggVorbis::read_memory(void* destination, size_t size, size_t count) {
    if (size == 0 || count == 0 || m_position >= m_dataSize) return 0;
    size_t want = size * count;
    size_t left = m_dataSize - m_position;
    size_t n = want < left ? want : left;
    std::memcpy(destination, m_data + m_position, n);
    m_position += static_cast<uint32_t>(n);
    return n / size;
}

int COggVorbis::fseek_memory(ogg_int64_t offset, int origin) {
    // Only the low 32 bits count, as in the original's 32-bit arithmetic.
    int32_t low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(offset)));
    int64_t target;
    switch (origin) {
    case SEEK_SET: target = low; break;
    case SEEK_CUR: target = static_cast<int64_t>(m_position) + low; break;
    case SEEK_END: target = static_cast<int64_t>(m_dataSize) + low; break;
    default:
        g_errorLog.Print("COggVorbis::fseek_memoryで無効なorigin");
        m_position = 0;
        return 0;
    }
    // A target before the start is refused and the position stays. One past the end is accepted,
    // and read_memory then returns 0.
    if (target < 0) return -1;
    m_position = static_cast<uint32_t>(target);
    return 0;
}

int COggVorbis::close_memory() { return 0; }

long COggVorbis::tell_memory() const { return static_cast<long>(m_position); }

size_t COggVorbis::ReadThunk(void* destination, size_t size, size_t count, void* source) {
    if (!source) return static_cast<size_t>(-1);
    return static_cast<COggVorbis*>(source)->read_memory(destination, size, count);
}

int COggVorbis::SeekThunk(void* source, ogg_int64_t offset, int origin) {
    if (!source) return -1;
    return static_cast<COggVorbis*>(source)->fseek_memory(offset, origin);
}

int COggVorbis::CloseThunk(void* source) {
    if (!source) return -1;
    return static_cast<COggVorbis*>(source)->close_memory();
}

long COggVorbis::TellThunk(void* source) {
    if (!source) return -1;
    return static_cast<COggVorbis*>(source)->tell_memory();
}

uint32_t COggVorbis::Open(const void* data, uint32_t size) {
    if (!data) return 1;
    if (size < 4 || std::memcmp(data, "OggS", 4) != 0) return 2;
    return OpenOn(static_cast<const uint8_t*>(data), size, false) == 0 ? 0 : 3;
}

uint32_t COggVorbis::OpenCopy(const void* data, uint32_t size) {
    if (!data) return 1;
    if (size < 4 || std::memcmp(data, "OggS", 4) != 0) return 2;
    // Copied before OpenOn closes the previous stream, so the source may even be the block that is
    // open now. OpenOn takes over the copy, and Reset frees it on a refusal too.
    auto* copy = new uint8_t[size];
    std::memcpy(copy, data, size);
    return OpenOn(copy, size, true) == 0 ? 0 : 1;
}

uint32_t COggVorbis::OpenOn(const uint8_t* data, uint32_t size, bool owned) {
    Close();
    m_data = data;
    m_dataSize = size;
    m_position = 0;
    m_ownsData = owned;
    ov_callbacks callbacks{ReadThunk, SeekThunk, CloseThunk, TellThunk};
    if (ov_open_callbacks(this, &m_file, nullptr, 0, callbacks) < 0) {
        // vorbisfile has already cleared the handle.
        Reset();
        return 1;
    }
    vorbis_info* info = ov_info(&m_file, -1);
    ogg_int64_t samples = ov_pcm_total(&m_file, -1);
    if (!info || info->channels < 1 || info->channels > 2 || samples < 0) {
        // The handle is open but m_open is still 0, so Close would not clear it; it has to be done
        // here, before Reset wipes the handle.
        ov_clear(&m_file);
        Reset();
        return 1;
    }
    uint32_t channels = static_cast<uint32_t>(info->channels);
    // ov_pcm_total counts samples per channel: one second of 44100 Hz stereo is 44100 * 2 * 2 =
    // 176400 bytes.
    m_pcmSize = static_cast<uint32_t>(static_cast<uint64_t>(samples) * channels * 2);
    m_format.wFormatTag = WAVE_FORMAT_PCM;
    m_format.nChannels = static_cast<WORD>(channels);
    m_format.nSamplesPerSec = static_cast<DWORD>(info->rate);
    m_format.wBitsPerSample = 16;
    m_format.nBlockAlign = static_cast<WORD>(channels * 2);
    m_format.nAvgBytesPerSec = m_format.nBlockAlign * m_format.nSamplesPerSec;
    m_format.cbSize = 18;
    m_open = 1;
    return 0;
}

void COggVorbis::Reset() {
    if (m_ownsData) delete[] m_data;
    m_data = nullptr;
    m_dataSize = 0;
    m_position = 0;
    m_ownsData = 0;
    m_pcmSize = 0;
    m_open = 0;
    m_format = {};
    m_file = {};
    ClearLeftover();
}

void COggVorbis::Close() {
    if (m_open) ov_clear(&m_file);
    Reset();
}

void COggVorbis::ClearLeftover() {
    std::memset(m_leftover, 0, sizeof m_leftover);
    m_leftoverCount = 0;
}

// Moves vorbisfile only. Bytes decoded before the seek stay in m_leftover and come out first at
// the next Decode unless ClearLeftover is called.
int COggVorbis::SeekMs(uint32_t ms) {
    if (!m_open) return OV_EINVAL;
    return ov_time_seek(&m_file, static_cast<double>(ms) / 1000.0);
}

uint32_t COggVorbis::Decode(void* destination, uint32_t bytes, uint32_t loop) {
    CSoundLockGuard guard(m_lock);
    auto* out = static_cast<uint8_t*>(destination);
    // Served without decoding: 3000 bytes held and 1000 asked leave 2000, moved to the front.
    if (m_leftoverCount >= bytes) {
        std::memcpy(out, m_leftover, bytes);
        std::memmove(m_leftover, m_leftover + bytes, m_leftoverCount - bytes);
        m_leftoverCount -= bytes;
        return 0;
    }
    uint32_t filled = m_leftoverCount;
    std::memcpy(out, m_leftover, filled);
    m_leftoverCount = 0;
    if (!m_open) {
        std::memset(out + filled, 0, bytes - filled);
        return kEndOfSource;
    }
    char scratch[kScratchSize];
    int holes = 0;
    bool audioSinceSeek = true;
    for (;;) {
        // Asks for little-endian, 2-byte, signed samples, matching m_format. The result is a byte
        // count, often less than the scratch size, hence the loop.
        long r = ov_read(&m_file, scratch, kScratchSize, 0, 2, 1, &m_section);
        if (r < 0) {
            // vorbisfile can go on after a hole, so an error is just retried; the limit keeps a
            // stream that gives nothing else from holding the loop, and the lock, forever.
            if (++holes < kMaxHoles) continue;
            r = 0;
        }
        if (r > 0) {
            holes = 0;
            audioSinceSeek = true;
            uint32_t got = static_cast<uint32_t>(r);
            uint32_t need = bytes - filled;
            if (got >= need) {
                std::memcpy(out + filled, scratch, need);
                // With 1000 bytes needed and 4096 read, 3096 are kept. The old leftover was used
                // up above, so nothing is overwritten.
                m_leftoverCount = got - need;
                std::memcpy(m_leftover, scratch + need, m_leftoverCount);
                return 1;
            }
            std::memcpy(out + filled, scratch, got);
            filled += got;
            continue;
        }
        // The end: loop back to the first sample, unless the last pass gave nothing at all.
        if (loop == 1 && audioSinceSeek && ov_pcm_seek(&m_file, 0) == 0) {
            audioSinceSeek = false;
            holes = 0;
            continue;
        }
        std::memset(out + filled, 0, bytes - filled);
        return kEndOfSource;
    }
}
