/*
 * Counts shared ownership, with a mutex in each counted object. A shared_count adds a reference
 * when copied and gives it up when assigned over or destroyed; the last release disposes of what
 * is held.
 */
#include <quort/test/detail/shared_holder.hpp>

namespace quort {
namespace detail {

namespace {

// Lowers count under the mutex and tells whether it reached zero.
bool drop(long& count, pthread_mutex_t& mutex)
{
    pthread_mutex_lock(&mutex);
    // Compared under the lock, so that just one of several releasing threads sees zero.
    bool const last = --count == 0;
    pthread_mutex_unlock(&mutex);
    return last;
}

} // namespace

sp_counted_base::sp_counted_base() { pthread_mutex_init(&m_mutex, nullptr); }

sp_counted_base::~sp_counted_base() { pthread_mutex_destroy(&m_mutex); }

void sp_counted_base::destroy() { delete this; }

void sp_counted_base::add_ref_copy()
{
    pthread_mutex_lock(&m_mutex);
    ++m_use_count;
    pthread_mutex_unlock(&m_mutex);
}

void sp_counted_base::release()
{
    if (!drop(m_use_count, m_mutex))
        return;
    dispose();
    // All strong references together hold one weak count, given up only after dispose has run.
    if (drop(m_weak_count, m_mutex))
        destroy();
}

shared_count::shared_count(shared_count const& other) : m_pi(other.m_pi)
{
    if (m_pi)
        m_pi->add_ref_copy();
}

shared_count& shared_count::operator=(shared_count const& other)
{
    // Adding before releasing keeps the object alive on self-assignment: a count of 1 goes to 2
    // and back.
    if (other.m_pi)
        other.m_pi->add_ref_copy();
    if (m_pi)
        m_pi->release();
    m_pi = other.m_pi;
    return *this;
}

shared_count::~shared_count()
{
    if (m_pi)
        m_pi->release();
}

} // namespace detail
} // namespace quort
