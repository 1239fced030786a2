# shellcheck shell=bash
# The generated test files whose compilation bench/run.sh measures, for each
# library: bare (the same code without a library), quort, gtest, catch2 and
# doctest. Sourced by run.sh; each function writes a file to standard output.

# The include of library $1, and the declarations every generated file
# shares.
source_prologue() {
    case $1 in
        bare) echo '#include <cstdio>' ;;
        quort) echo '#include <quort/test/unit_test.hpp>' ;;
        gtest) echo '#include <gtest/gtest.h>' ;;
        catch2) echo '#include <catch2/catch.hpp>' ;;
        doctest) echo '#include <doctest/doctest.h>' ;;
    esac
    echo 'extern int volatile bench_one;'
    [[ $1 == bare ]] && echo 'int failures;'
    return 0
}

# A test file of $2 checks for library $1, half boolean and half equality
# checks, in test cases of at most 100 checks.
generate_checks() {
    local lib=$1 checks=$2 cases i k
    cases=$(((checks + 99) / 100))
    source_prologue "$lib"
    for ((i = 0; i < cases; ++i)); do
        case $lib in
            bare | quort) echo "void t$i() {" ;;
            gtest) echo "TEST(gen, t$i) {" ;;
            catch2 | doctest) echo "TEST_CASE(\"t$i\") {" ;;
        esac
        echo '    int const v = bench_one;'
        for ((k = i * 100; k < checks && k < (i + 1) * 100; ++k)); do
            if ((k % 2 == 0)); then
                case $lib in
                    bare) echo '    if (!(v == 1)) ++failures;' ;;
                    quort) echo '    QUORT_CHECK(v == 1);' ;;
                    gtest) echo '    EXPECT_TRUE(v == 1);' ;;
                    catch2 | doctest) echo '    CHECK(v == 1);' ;;
                esac
            else
                case $lib in
                    bare) echo "    if (!(v == $k)) ++failures;" ;;
                    quort) echo "    QUORT_CHECK_EQUAL(v, $k);" ;;
                    gtest) echo "    EXPECT_EQ(v, $k);" ;;
                    catch2) echo "    CHECK(v == $k);" ;;
                    doctest) echo "    CHECK_EQ(v, $k);" ;;
                esac
            fi
        done
        echo '}'
    done
    if [[ $lib == quort ]]; then
        echo 'quort::unit_test::test_suite* init_unit_test_suite(int, char*[]) {'
        echo '    auto* s = new quort::unit_test::test_suite("gen");'
        for ((i = 0; i < cases; ++i)); do
            echo "    s->add(new quort::unit_test::test_case(\"t$i\", &t$i));"
        done
        echo '    return s;'
        echo '}'
    fi
}

# One test case of one check, as a test file declares it; with $2 "includes"
# the file first includes <string>, <vector> and <ostream> itself, as real
# test files do, with "bare" nothing else.
generate_one_check() {
    local lib=$1
    if [[ $2 == includes ]]; then
        printf '#include <%s>\n' string vector ostream
    fi
    source_prologue "$lib"
    case $lib in
        bare) echo 'void one() { if (!(bench_one == 1)) ++failures; }' ;;
        quort) echo 'QUORT_AUTO_TEST_CASE(one) { QUORT_CHECK(bench_one == 1); }' ;;
        gtest) echo 'TEST(one, one) { EXPECT_TRUE(bench_one == 1); }' ;;
        catch2 | doctest) echo 'TEST_CASE("one") { CHECK(bench_one == 1); }' ;;
    esac
}

# $2 test cases of three values each, one check per value, in each
# library's own form: ours QUORT_DATA_TEST_CASE over data::values,
# GoogleTest's TEST_P with INSTANTIATE_TEST_SUITE_P, Catch2's GENERATE and
# doctest's three SUBCASEs.
generate_data() {
    local lib=$1 n=$2 i
    source_prologue "$lib"
    [[ $lib == quort ]] && echo 'namespace data = quort::unit_test::data;'
    for ((i = 0; i < n; ++i)); do
        case $lib in
            bare) echo "void d$i(int v) { if (!(v + bench_one > 0)) ++failures; }" ;;
            quort) echo "QUORT_DATA_TEST_CASE(d$i, data::values(0, 1, $i), v) { QUORT_CHECK(v + bench_one > 0); }" ;;
            gtest)
                echo "class d$i : public testing::TestWithParam<int> {};"
                echo "TEST_P(d$i, t) { EXPECT_TRUE(GetParam() + bench_one > 0); }"
                echo "INSTANTIATE_TEST_SUITE_P(v, d$i, testing::Values(0, 1, $i));"
                ;;
            catch2) echo "TEST_CASE(\"d$i\") { int const v = GENERATE(0, 1, $i); CHECK(v + bench_one > 0); }" ;;
            doctest)
                echo "TEST_CASE(\"d$i\") {"
                echo "    int v = 0;"
                echo "    SUBCASE(\"0\") { v = 0; }"
                echo "    SUBCASE(\"1\") { v = 1; }"
                echo "    SUBCASE(\"$i\") { v = $i; }"
                echo "    CHECK(v + bench_one > 0);"
                echo "}"
                ;;
        esac
    done
}

# One typed test case over ten types with five checks, in each library's own
# form.
generate_typed() {
    local lib=$1 types T
    types='char, short, int, long, long long, unsigned char, unsigned short, unsigned, unsigned long, unsigned long long'
    source_prologue "$lib"
    case $lib in
        bare) echo 'template <typename T> void typed() {' ; T=T ;;
        quort) echo "QUORT_TEMPLATE_TEST_CASE(typed, T, $types) {" ; T=T ;;
        gtest)
            echo 'template <typename T> class typed : public testing::Test {};'
            echo "using typed_types = testing::Types<$types>;"
            echo 'TYPED_TEST_SUITE(typed, typed_types);'
            echo 'TYPED_TEST(typed, t) {'
            T=TypeParam
            ;;
        catch2) echo "TEMPLATE_TEST_CASE(\"typed\", \"\", $types) {" ; T=TestType ;;
        doctest) echo "TEST_CASE_TEMPLATE(\"typed\", T, $types) {" ; T=T ;;
    esac
    echo "    $T const v = $T(bench_one);"
    local check
    for check in "v == $T(1)" "v, $T(1)" "v > $T(0)" "$T(v + 1), $T(2)" "v != $T(2)"; do
        if [[ $check == *,* ]]; then
            case $lib in
                bare) echo "    if (!(${check/, / == })) ++failures;" ;;
                quort) echo "    QUORT_CHECK_EQUAL($check);" ;;
                gtest) echo "    EXPECT_EQ($check);" ;;
                catch2) echo "    CHECK(${check/, / == });" ;;
                doctest) echo "    CHECK_EQ($check);" ;;
            esac
        else
            case $lib in
                bare) echo "    if (!($check)) ++failures;" ;;
                quort) echo "    QUORT_CHECK($check);" ;;
                gtest) echo "    EXPECT_TRUE($check);" ;;
                catch2 | doctest) echo "    CHECK($check);" ;;
            esac
        fi
    done
    echo '}'
    if [[ $lib == bare ]]; then
        echo "void all() { typed<char>(); typed<short>(); typed<int>(); typed<long>(); typed<long long>();"
        echo "    typed<unsigned char>(); typed<unsigned short>(); typed<unsigned>(); typed<unsigned long>();"
        echo "    typed<unsigned long long>(); }"
    fi
}
