#pragma once
// The user-habit record: screen threads and the screen dispatcher record a
// line on start, end and every screen entered and left; the lines wait in a
// channel until a flush writes them to CkRecord\YYYYMMDD\<node id>.LOG.
// Off unless the low-level parameter "使用者習慣記錄" in Mapping.TBL is set.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

class C_DataSet;
namespace N_System::N_Channel {
class C_Channel;
}

// The lines' road from every thread to the flush.
class I_HabitLineChannel {
public:
    virtual ~I_HabitLineChannel() = default;
    virtual void vSend(const std::string& sLine) = 0;
    // Takes the oldest line; false when none waits.
    virtual bool bTake(std::string& sLine) = 0;
};

// The named channel "使用者習慣記錄": a broadcaster the threads send on and
// the listener the flush drains; lines are sent with their NUL.
class C_HabitChannel : public I_HabitLineChannel {
public:
    C_HabitChannel();
    ~C_HabitChannel() override;
    void vSend(const std::string& sLine) override;
    bool bTake(std::string& sLine) override;
private:
    std::unique_ptr<N_System::N_Channel::C_Channel> m_pListener;
    std::unique_ptr<N_System::N_Channel::C_Channel> m_pBroadcaster;
};

constexpr size_t kHabitLineMax = 50;
constexpr uint32_t kHabitFlushPeriod = 300000;
constexpr int kHabitSysStart = 0;
constexpr int kHabitSysEnd = 32767;

class C_HabitRecorder {
public:
    // Null channel: the named channel.
    explicit C_HabitRecorder(std::unique_ptr<I_HabitLineChannel> pChannel = nullptr);
    // Flushes and closes the file, then purges records over 30 days old.
    virtual ~C_HabitRecorder();
    C_HabitRecorder(const C_HabitRecorder&) = delete;
    C_HabitRecorder& operator=(const C_HabitRecorder&) = delete;

    // "[hh:mm:ss] <screen> <code> <word>", cut at 50 characters.
    void vRecord(int iCode, const char* pszWord);
    // Flushes once when five minutes have passed since the last flush.
    void vPeriodicFlush();
    // Today's file, opened (and its date folder made) when the date changed.
    bool bOpenToday();
    bool bWritePending();
    void vDropPending();
    // Open today's file and write what waits, or drop it when no file opens.
    void vFlushOnce();
    void vPurgeHabitRecords();
    const std::string& sOpenDate() const { return m_sDate; }

private:
    std::unique_ptr<I_HabitLineChannel> m_pChannel;
    std::mutex m_lockFile;  // one flush at a time
    FILE* m_pFile = nullptr;
    uint32_t m_dwLastFlush = 0;
    uint32_t m_dwNextFlush = 0;
    std::string m_sDate;
};

// The process-wide recorder; null while the record is off.
extern C_HabitRecorder* g_pHabitRecorder;

// Reads "使用者習慣記錄" from Mapping.TBL and, when it is not 0, creates the
// recorder and sets g_pHabitRecorder. The caller owns the answer.
std::unique_ptr<C_HabitRecorder> pCreateHabitRecorder();

// Records through the process-wide recorder, when there is one.
void vHabitRecord(int iCode, const char* pszWord);

// Low-level parameter settings: table "底層運作參數設定" of Mapping.TBL, rows
// of "參數名" and "參數值" (decimal text). A missing file, table or row is 0.
bool bLoadMappingFile(C_DataSet& ds);
int iLowLevelParameter(C_DataSet& ds, const std::string& sName);
int iLowLevelParameter(const std::string& sName);
