// The bash completion, loaded as bash-completion loads it, completing what a
// user has typed so far.
#include <gtest/gtest.h>

#include <string>

#include "runprogram.h"
#include "tempdir.h"

namespace {

struct Typed {
    const char* line;    ///< the command line up to the cursor
    const char* offers;  ///< the completions, one a line, in bash's order
};

std::ostream& operator<<(std::ostream& out, const Typed& t) {
    return out << '"' << t.line << '"';
}

/// The completions bash offers for `line` in `dir`, sorted, one a line. The
/// words are split as bash splits them: at blanks, and around '=' (one of
/// bash's word breaks).
std::string complete(const fs::path& dir, const std::string& line) {
    const std::string script =
        ". " + shellquote(TANDREL_BASH_COMPLETION) + " && . " + shellquote(TANDREL_COMPLETION) +
        " && COMP_LINE=" + shellquote(line) +
        " && COMP_POINT=${#COMP_LINE} && read -ra COMP_WORDS <<<\"${COMP_LINE//=/ = }\""
        " && COMP_CWORD=${#COMP_WORDS[@]}"
        " && { [[ $COMP_LINE == *' ' ]] && COMP_WORDS+=('') || ((COMP_CWORD--)); }"
        " && _tandrel && for c in \"${COMPREPLY[@]}\"; do printf '%s\\n' \"$c\"; done | sort";
    return runshell("bash -c " + shellquote(script) + " 2>&1", dir).out;
}

class Completion : public testing::TestWithParam<Typed> {};

TEST_P(Completion, OffersWhatFitsThere) {
    TempDir dir;
    dir.file("film.mkv", "data");
    dir.file("film.pr1", "piece");
    dir.dir("sticks");
    EXPECT_EQ(complete(dir.path(), GetParam().line), GetParam().offers);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Completion,
    testing::Values(
        Typed{"tandrel ", "--help\n--version\ncut\nlist\npaste\nrepair\nverify\n"},
        Typed{"tandrel p", "paste\n"}, Typed{"tandrel --v", "--version\n"},
        Typed{"tandrel cut -",
              "--checksum\n--disks\n--fill\n--name\n--no-checksum\n--parity\n--pieces\n--size\n"
              "-f\n-o\n-v\n"},
        Typed{"tandrel cut film.mkv --s", "--size\n"},
        Typed{"tandrel paste -", "--disks\n--from\n-f\n-o\n-v\n"},
        Typed{"tandrel cut film.mkv --size ", "bd\ncd\ndvd\nfat32\n"},
        Typed{"tandrel cut film.mkv --size d", "dvd\n"},
        Typed{"tandrel cut film.mkv --fill ", "sticks\n"},
        Typed{"tandrel cut film.mkv --fill sticks ", "sticks\n"},
        Typed{"tandrel cut film.mkv --fill sticks -",
              "--checksum\n--disks\n--fill\n--name\n"
              "--no-checksum\n--parity\n--pieces\n--size\n"
              "-f\n-o\n-v\n"},
        Typed{"tandrel paste film.pr1 --from ", "sticks\n"}, Typed{"tandrel cut - --name ", ""},
        Typed{"tandrel cut film.mkv --pieces ", ""},
        Typed{"tandrel cut film.mkv --size=", "bd\ncd\ndvd\nfat32\n"},
        Typed{"tandrel cut --pieces=f", ""}, Typed{"tandrel list film.pr1 -", ""},
        Typed{"tandrel cut f", "film.mkv\nfilm.pr1\n"},
        Typed{"tandrel cut film.mkv -o ", "sticks\n"},
        Typed{"tandrel paste film.pr1 -o ", "film.mkv\nfilm.pr1\nsticks\n"},
        Typed{"tandrel list f", "film.mkv\nfilm.pr1\n"},
        Typed{"tandrel verify ", "film.mkv\nfilm.pr1\nsticks\n"}));

}  // namespace
