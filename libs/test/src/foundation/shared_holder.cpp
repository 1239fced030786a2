#include <quort/test/detail/shared_holder.hpp>

namespace quort {
namespace detail {

void sp_counted_base::destroy() { delete this; }

void sp_counted_base::add_ref_copy() { __atomic_add_fetch(&m_use_count, 1, __ATOMIC_RELAXED); }

// The last owner's release sees every write the others made to the object.
void sp_counted_base::release()
{
    if (__atomic_sub_fetch(&m_use_count, 1, __ATOMIC_ACQ_REL) != 0)
        return;
    dispose();
    destroy();
}

shared_count::shared_count(shared_count const& other) : m_pi(other.m_pi)
{
    if (m_pi)
        m_pi->add_ref_copy();
}

shared_count& shared_count::operator=(shared_count const& other)
{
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
