#ifndef PARVANE_TESTS_FILESIZELIMIT_H
#define PARVANE_TESTS_FILESIZELIMIT_H

#include <csignal>
#include <sys/resource.h>

// A disk that is full after the given number of bytes of any one file, for this process only:
// a write past the limit is cut short and the next one refused (EFBIG), as a full disk does with
// ENOSPC. Ends when it goes out of scope.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        m_set = getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_set = m_set && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_set)
            setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isSet() const { return m_set; }

private:
    rlimit m_old {};
    void (*m_oldSignal)(int) = nullptr;
    bool m_set = false;
};

#endif
