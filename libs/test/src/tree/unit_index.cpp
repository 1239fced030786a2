#include "tree/unit_index.hpp"

#include "text/hex_escape.hpp"
#include "tree/detail/registration_order.hpp"
#include "tree/detail/unit_id_layout.hpp"
#include "tree/stored_order.hpp"

#include <quort/test/test_tree_visitor.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <stdexcept>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

class index_builder : public test_tree_visitor {
public:
    explicit index_builder(std::vector<unit_index::place>& places) : m_places(places) {}

    void visit(test_case const& tc) override { add(tc); }

    bool test_suite_start(test_suite const& ts) override
    {
        m_open.push_back(position(add(ts)));
        return true;
    }

    void test_suite_finish(test_suite const&) override
    {
        m_places[m_open.back()].end = position(m_places.size());
        m_open.pop_back();
    }

private:
    static std::uint32_t position(std::size_t at)
    {
        if (at >= unit_index::no_parent)
            throw std::length_error("the test tree has more places than its index can count");
        return static_cast<std::uint32_t>(at);
    }

    std::size_t add(test_unit const& tu)
    {
        std::size_t const at = m_places.size();
        std::uint32_t const parent = m_open.empty() ? unit_index::no_parent : m_open.back();
        m_places.push_back({&tu, parent, position(at + 1)});
        return at;
    }

    std::vector<unit_index::place>& m_places;
    // The places of the suites entered and not yet finished.
    std::vector<std::uint32_t> m_open;
};

// How many places a walk of the tree visits, counted first so that the
// places are stored without the copies and the spare room of a growing
// table: for a large tree those set the start-up's peak memory.
class place_counter : public test_tree_visitor {
public:
    void visit(test_case const&) override { ++count; }

    bool test_suite_start(test_suite const&) override
    {
        ++count;
        return true;
    }

    std::size_t count = 0;
};

// FNV-1a, which reads a text a character at a time, so that a place's hash
// goes on from its parent's.
constexpr std::uint64_t empty_text_hash = 14695981039346656037u;

// Hashing "a" and then "/b" gives the same result as hashing "a/b" at once. The multiplication
// wraps modulo 2^64, as unsigned arithmetic does.
std::uint64_t hash_on(std::uint64_t hash, std::string const& text)
{
    // Without the cast, a negative char would sign-extend and flip the upper bits of the hash too.
    for (char const c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    return hash;
}

} // namespace

std::string escaped_unit_name(const_string name)
{
    std::string escaped;
    escaped.reserve(name.size());
    for (char const c : name) {
        // A case that breaks goes on to the plain append below, so a/b becomes a\/b; a case that
        // continues has already written its whole replacement.
        switch (c) {
            case '/':
            case ',':
            case '*':
            case '?':
            case '!':
            case '@':
            case '\\': escaped += '\\'; break;
            case '\t': escaped += "\\t"; continue;
            case '\n': escaped += "\\n"; continue;
            // The cast matters where char is signed: the bytes of a UTF-8 sequence are negative
            // there and would pass as control characters.
            default:
                // Any other control character, so that a listed line is one
                // unit whatever its names hold.
                if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
                    hex_escape_text const text = hex_escape(c);
                    escaped.append(text.chars, sizeof text.chars);
                    continue;
                }
                break;
        }
        escaped += c;
    }
    return escaped;
}

void append_to_path(std::string& path, const_string name)
{
    // The text decides, not the depth: after an empty first name the path is still empty, and the
    // next name gets no '/' either.
    if (!path.empty())
        path += '/';
    path += escaped_unit_name(name);
}

unit_index::unit_index(test_suite const& root)
{
    // In the stored order: the count must not draw numbers that change the
    // walk of the index itself.
    place_counter counter;
    traverse_in_stored_order(root, counter);
    m_places.reserve(counter.count);
    index_builder builder(m_places);
    traverse_test_tree(root, builder);

    unit_id highest[2] = {0, 0};
    bool seen[2] = {false, false};
    for (place const& p : m_places) {
        unit_id const id = p.unit->id;
        int const kind = is_case_id(id) ? 1 : 0;
        if (!seen[kind] || id < m_lowest_id[kind])
            m_lowest_id[kind] = id;
        if (!seen[kind] || id > highest[kind])
            highest[kind] = id;
        seen[kind] = true;
    }
    for (int kind = 0; kind < 2; ++kind)
        m_slots[kind] = seen[kind] ? std::size_t(highest[kind] - m_lowest_id[kind]) + 1 : 0;

    // A counting sort of the places by slot: the counts become the ends of
    // the slots' runs, and the places, put in from the last, move each end
    // back to its run's start, keeping the walk's order within a run.
    m_first_place.assign(m_slots[0] + m_slots[1] + 1, 0);
    for (place const& p : m_places)
        ++m_first_place[slot_of(p.unit->id)];
    for (std::size_t slot = 1; slot < m_first_place.size(); ++slot)
        m_first_place[slot] += m_first_place[slot - 1];
    m_place_list.resize(m_places.size());
    for (std::size_t i = m_places.size(); i-- > 0;)
        m_place_list[--m_first_place[slot_of(m_places[i].unit->id)]] = static_cast<std::uint32_t>(i);
}

std::size_t unit_index::slot_of(unit_id id) const
{
    int const kind = is_case_id(id) ? 1 : 0;
    if (id < m_lowest_id[kind] || id - m_lowest_id[kind] >= m_slots[kind])
        return no_slot;
    return (kind == 1 ? m_slots[0] : 0) + (id - m_lowest_id[kind]);
}

unit_index::place_range unit_index::places_of(unit_id id) const
{
    std::size_t const slot = slot_of(id);
    if (slot == no_slot)
        return place_range(nullptr, nullptr);
    std::uint32_t const* const list = m_place_list.data();
    return place_range(list + m_first_place[slot], list + m_first_place[slot + 1]);
}

std::string unit_index::path(std::size_t at) const
{
    // Climbs to the root, which is left out because it has no parent, then joins the names from
    // the top down.
    std::vector<std::size_t> chain;
    for (; m_places[at].parent != no_parent; at = m_places[at].parent)
        chain.push_back(at);

    std::string text;
    for (auto p = chain.rbegin(); p != chain.rend(); ++p)
        append_to_path(text, m_places[*p].unit->name);
    return text;
}

unit_path_lookup::unit_path_lookup(unit_index const& index) : m_index(index)
{
    std::vector<unit_index::place> const& places = index.places();
    // Per place, the hash of its path and whether the path is empty.
    std::vector<std::uint64_t> hashes(places.size(), empty_text_hash);
    std::vector<bool> empty(places.size(), true);
    // Starting at 1 keeps the root out of the map, so its place is never a candidate in find().
    for (std::size_t i = 1; i < places.size(); ++i) {
        std::size_t const parent = places[i].parent;
        // What append_to_path adds to the parent's path.
        std::string step = empty[parent] ? std::string() : std::string(1, '/');
        step += escaped_unit_name(places[i].unit->name);
        hashes[i] = hash_on(hashes[parent], step);
        empty[i] = step.empty();
        m_places_by_hash.emplace(hashes[i], i);
    }
}

test_unit const* unit_path_lookup::find(const_string path) const
{
    std::string const text(path.begin(), path.size());
    test_unit const* found = nullptr;
    // Equal hashes only narrow the search; the comparison of the texts decides. Candidates come in
    // no useful order, so the registration order picks the winner, and testing it first spares
    // building the path of a candidate that could not win.
    auto const candidates = m_places_by_hash.equal_range(hash_on(empty_text_hash, text));
    for (auto c = candidates.first; c != candidates.second; ++c) {
        test_unit const* const tu = m_index.places()[c->second].unit;
        if ((!found || registered_before(tu->id, found->id)) && m_index.path(c->second) == text)
            found = tu;
    }
    return found;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
