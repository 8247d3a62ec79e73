#pragma once
// LZO1X-1 compression and LZO1X decompression of whole blocks under a lock,
// with the result code of the last operation kept for the caller. Every
// buffer comes with its capacity: nothing is ever written past it.
#include <cstdint>
#include <memory>

class W_LZO1X_Compressor {
public:
    // Result codes beside the library's own (0 success, negative failures).
    enum : int { RESULT_OK = 0, RESULT_NO_MEMORY = -2, RESULT_NO_GAIN = -3, RESULT_NO_STATE = -1 };
    // Where no output buffer is given, decompression goes to a buffer of
    // this size and is then copied over the input.
    static constexpr int kDecompressTarget = 8192;

    W_LZO1X_Compressor() = default;
    virtual ~W_LZO1X_Compressor();
    W_LZO1X_Compressor(const W_LZO1X_Compressor&) = delete;
    W_LZO1X_Compressor& operator=(const W_LZO1X_Compressor&) = delete;

    // Releases any earlier state and creates a new one; false (and no
    // state) when memory runs out.
    bool bInit();
    void vRelease();
    bool bInitialised() const { return m_pState != nullptr; }

    // Compresses (bCompress) or decompresses iLength bytes of pData.
    // With pOut (iOutCapacity bytes) the result goes there; without, it
    // replaces the input in place, which holds iDataCapacity bytes.
    // Compression succeeds only with a result shorter than the input.
    bool bProcess(bool bCompress, uint8_t* pData, int iLength, int iDataCapacity, uint8_t* pOut, int iOutCapacity,
                  int* piOutLength);
    int iResult() const;

    // The worst-case size of LZO1X-1 output for an input length.
    static int iWorstCase(int iLength) { return iLength + iLength / 16 + 64 + 3; }

private:
    struct T_State;
    bool bCompress(T_State& s, uint8_t* pData, int iLength, uint8_t* pOut, int iOutCapacity, int* piOutLength);
    bool bDecompress(T_State& s, uint8_t* pData, int iLength, int iDataCapacity, uint8_t* pOut, int iOutCapacity,
                     int* piOutLength);

    T_State* m_pState = nullptr;
};
