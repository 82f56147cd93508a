/*
 * Checks how perl's own list of messages, the perldiag page, becomes a catalogue and how a
 * message's text is looked up in it. ParsePerldiag is fed a small page with the awkward layouts,
 * and its entries are compared one by one and in order. Match is then tried on a catalogue built
 * by hand, where the patterns that compete are known. The last test joins both steps on the page
 * of the perl found on this machine, and is skipped where there is none.
 */
#include "core/perl_diagnostics.hpp"

#include "perl_on_path.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::core {
namespace {

// A page laid out as perldiag is, with the cases its reader must get right.
constexpr const char* kPod = R"pod(=head1 NAME

perldiag - various Perl diagnostics

=head1 DESCRIPTION

    (W) A warning (optional).
    (F) A fatal error (trappable).

=item Not a message: outside the list

(F) Ignored.

=over 4

=item accept() on closed socket %s

(W closed) You tried to do an accept on a closed socket.

=item Global symbol "%s" requires explicit package name (did you forget to
declare "my %s"?)

(F) You've said "use strict" or "use strict vars".

=item Sequence (?PE<gt>... not terminated in regex; marked by S<<-- HERE> in m/%s/

=item Sequence (?PE<lt>... not terminated in regex; marked by  
S<<-- HERE> in m/%s/ 

(F) Two items, one description.

=item Too many arguments for subroutine '%s' (got %d; expected %d)

(F) A subroutine was called with too many arguments.

=item Too many arguments for subroutine '%s' (got %d; expected at most %d)

Similar to the previous message but for subroutines that accept a variable
number of arguments.

=item Method %s not permitted

See L</500 Server error>.

=item Use of uninitialized value%s

(W uninitialized) An undefined value was used.

=over 4

=item * a nested item

(F) Not a message.

=back

Still the same description.

=item %ENV is aliased to %s

(F) You're running under taint mode.

=item Use of C<< <<"" >> is forbidden, and B<-D> too

(S experimental::refaliasing) Codes in an item.

=item \%d better written as $%d

(W misc, regexp) Outside of patterns.

=back

=head1 SEE ALSO

=over 4

=item perlfunc

(F) Not a message either: a second list.

=back
)pod";

// What one item of the page must become: its heading with the formatting codes resolved, the
// letter that opens its description, and the class that follows from the letter.
struct EntryCase {
    std::string pattern;
    std::string severity;
    MessageClass kind;
};

// In the page's order, since the comparison goes by index. The severity is the letter alone: "(W
// misc, regexp)" gives "W" and "(S experimental::refaliasing)" gives "S", which counts as a
// warning. "Method %s not permitted" has no entry because its description states no severity,
// while the "at most %d" item, whose text begins with "Similar to", has the "F" of the item before
// it.
const EntryCase kPodEntries[] = {
    {"accept() on closed socket %s", "W", MessageClass::Warning},
    {R"(Global symbol "%s" requires explicit package name (did you forget to declare "my %s"?))",
     "F", MessageClass::Error},
    {"Sequence (?P>... not terminated in regex; marked by <-- HERE in m/%s/", "F",
     MessageClass::Error},
    {"Sequence (?P<... not terminated in regex; marked by <-- HERE in m/%s/", "F",
     MessageClass::Error},
    {"Too many arguments for subroutine '%s' (got %d; expected %d)", "F", MessageClass::Error},
    {"Too many arguments for subroutine '%s' (got %d; expected at most %d)", "F",
     MessageClass::Error},
    {"Use of uninitialized value%s", "W", MessageClass::Warning},
    {"%ENV is aliased to %s", "F", MessageClass::Error},
    {R"(Use of <<"" is forbidden, and -D too)", "S", MessageClass::Warning},
    {R"(\%d better written as $%d)", "W", MessageClass::Warning},
};

// Shared by the tests that read the page with either kind of line break, so both must give
// identical entries.
void ExpectEntries(const DiagnosticCatalogue& catalogue) {
    const std::vector<DiagnosticEntry>& entries = catalogue.Entries();
    // The sizes must agree before the loop, which indexes kPodEntries by the catalogue's count. A
    // failed ASSERT returns from this function, so the loop is not reached.
    ASSERT_EQ(entries.size(), std::size(kPodEntries));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Names the expected pattern in a failure, which tells more than an index.
        SCOPED_TRACE(kPodEntries[i].pattern);
        EXPECT_EQ(entries[i].pattern, kPodEntries[i].pattern);
        EXPECT_EQ(entries[i].severity, kPodEntries[i].severity);
        EXPECT_EQ(entries[i].kind, kPodEntries[i].kind);
    }
}

// Only the top list's items are messages; items share the description after them; a "similar"
// item takes its neighbour's severity; one without any is left out; formatting codes read as
// their text, a line break inside an item as one space.
TEST(ParsePerldiag, ReadsTheItemsOfTheTopList) {
    ExpectEntries(ParsePerldiag(kPod));
}

TEST(ParsePerldiag, ReadsAPageWithWindowsLineBreaks) {
    std::string pod;
    // Puts a "\r" before each "\n". The blank lines between paragraphs then hold a "\r" and must
    // still separate them, and no "\r" may be left in a pattern whose item runs over two lines.
    for (const char c : std::string_view(kPod)) {
        if (c == '\n') {
            pod += '\r';
        }
        pod += c;
    }
    ExpectEntries(ParsePerldiag(pod));
}

// An entry needs a list, an item and a severity. The second text has a severity but no list, the
// third an item in a list that ends before any description.
TEST(ParsePerldiag, AnEmptyOrForeignTextGivesNoEntry) {
    EXPECT_TRUE(ParsePerldiag("").Empty());
    EXPECT_TRUE(ParsePerldiag("just text\n\n(F) not in a list\n").Empty());
    EXPECT_TRUE(ParsePerldiag("=over\n\n=item unfinished %s").Empty());
}

// Builds a catalogue without a page, so a test controls exactly which patterns compete. The
// severity is derived from the class, "F" for an error and "W" for anything else. The patterns are
// taken by value, which lets the loop move the strings out of them.
DiagnosticCatalogue CatalogueOf(std::vector<std::pair<std::string, MessageClass>> patterns) {
    std::vector<DiagnosticEntry> entries;
    for (auto& [pattern, kind] : patterns) {
        entries.push_back({std::move(pattern), kind == MessageClass::Error ? "F" : "W", kind});
    }
    return DiagnosticCatalogue(std::move(entries));
}

TEST(DiagnosticCatalogue, MatchesWholeTextsWithPlaceholdersAsAnyText) {
    // "%s%s" has no literal text and fits anything, so it is the last resort. A case that expects
    // it shows that none of the more telling patterns fitted, and the lookup can be checked for a
    // result in each case.
    const DiagnosticCatalogue catalogue = CatalogueOf({
        {"syntax error", MessageClass::Error},
        {"Use of %s is forbidden", MessageClass::Error},
        {"Use of uninitialized value%s", MessageClass::Warning},
        {"%s found where operator expected", MessageClass::Warning},
        {R"(Argument "%s" isn't numeric%s)", MessageClass::Warning},
        {"Can't locate %s in @INC (you may need to install the %s module) (@INC contains: %s)",
         MessageClass::Error},
        {"%ENV is aliased to %s", MessageClass::Error},
        {"Missing argument for %n in %s", MessageClass::Warning},
        {"Only 100%% sure about %lu, %#o, %.*s and %-5d", MessageClass::Warning},
        {"Wide character (U+%X) in %s", MessageClass::Warning},
        {"%s%s", MessageClass::Error},
    });
    struct Case {
        const char* text;
        const char* pattern; // null: no entry matches
    };
    // For "Use of uninitialized value is forbidden" the literal text counts as follows: "Use of
    // uninitialized value" has 26 characters, while "Use of " and " is forbidden" have 7 + 13 =
    // 20, so the first pattern wins. A placeholder may also stand for nothing, as the last %s does
    // in the case that ends with "isn't numeric". "%n" is no placeholder either: it matches
    // itself, and the text with "%d" in its place falls to "%s%s".
    const Case cases[] = {
        {"syntax error", "syntax error"},
        {"syntax errors", "%s%s"}, // a pattern without placeholders matches only itself
        {"Use of uninitialized value $x in concatenation (.) or string",
         "Use of uninitialized value%s"},
        // Both "Use of" patterns fit; the one with more literal text wins.
        {"Use of uninitialized value is forbidden", "Use of uninitialized value%s"},
        {"Use of goto is forbidden", "Use of %s is forbidden"},
        {"Bareword found where operator expected", "%s found where operator expected"},
        {R"(Argument "abc" isn't numeric)", R"(Argument "%s" isn't numeric%s)"},
        {R"(Argument "abc" isn't numeric in addition (+))", R"(Argument "%s" isn't numeric%s)"},
        {"Can't locate No/Such.pm in @INC (you may need to install the No::Such module) "
         "(@INC contains: /etc/perl /usr/share/perl5)",
         "Can't locate %s in @INC (you may need to install the %s module) (@INC contains: %s)"},
        {"%ENV is aliased to %ENV", "%ENV is aliased to %s"}, // "%E" is no placeholder
        {"XENV is aliased to x", "%s%s"},
        {"Missing argument for %n in printf", "Missing argument for %n in %s"},
        {"Missing argument for %d in printf", "%s%s"},
        {"Only 100% sure about 7, 0755, abc and -1",
         "Only 100%% sure about %lu, %#o, %.*s and %-5d"},
        {"Wide character (U+65E5) in print", "Wide character (U+%X) in %s"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "%s%s"},
        {"", "%s%s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DiagnosticEntry* entry = catalogue.Match(c.text);
        // Stops this test before the pointer is used; EXPECT would go on and read through null.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->pattern, c.pattern);
    }
    // Without "%s%s" a text that fits no pattern gives null. "syntax" is too short and "syntax
    // error!" too long for a pattern without placeholders, and "Use o" ends inside the literal
    // text that must come before the placeholder.
    const DiagnosticCatalogue noCatchAll =
        CatalogueOf({{"syntax error", MessageClass::Error}, {"Use of %s", MessageClass::Error}});
    EXPECT_EQ(noCatchAll.Match("syntax"), nullptr);
    EXPECT_EQ(noCatchAll.Match("syntax error!"), nullptr);
    EXPECT_EQ(noCatchAll.Match("Use o"), nullptr);
    // A catalogue without entries can be asked too, and knows nothing.
    EXPECT_EQ(DiagnosticCatalogue().Match("syntax error"), nullptr);
    // A text longer than any of perl's own messages is the script's: nothing matches it.
    EXPECT_NE(catalogue.Match(std::string(kLongestCatalogueText, 'x')), nullptr);
    // The limit itself still counts as short enough: kLongestCatalogueText characters match
    // "%s%s", one more does not, though that pattern would fit a text of any length.
    EXPECT_EQ(catalogue.Match(std::string(kLongestCatalogueText + 1, 'x')), nullptr);
}

TEST(ParsePerldiag, ClassesWhatThisPerlPrints) {
    const DiagnosticCatalogue* catalogue = testing::ThisPerlsCatalogue();
    // Null means that this machine has no page to read. The test is then skipped, as that says
    // nothing about the parser.
    if (catalogue == nullptr) {
        GTEST_SKIP() << "no perl with a perldiag.pod on the search path";
    }
    // A low bound, not an exact count, because the page differs between versions of perl. It
    // catches a reader that stops early, which the few messages below could miss.
    EXPECT_GT(catalogue->Entries().size(), 900u);
    struct Case {
        const char* text; // a message without its location part
        const char* severity;
        MessageClass kind;
    };
    constexpr MessageClass E = MessageClass::Error;
    constexpr MessageClass W = MessageClass::Warning;
    // Complete messages with their real names and values filled in, so each one also tests the
    // placeholders. The severity and the class are checked apart because they are not the same
    // thing: "Bareword found" is "S" in the page and still a warning.
    const Case cases[] = {
        {"syntax error", "F", E},
        {"Missing right curly or square bracket", "F", E},
        {"Unmatched right curly bracket", "F", E},
        {R"(Global symbol "$foo" requires explicit package name (did you forget to declare "my $foo"?))",
         "F", E},
        {R"(Can't find string terminator '"' anywhere before EOF)", "F", E},
        {"Unmatched ( in regex; marked by <-- HERE in m/( <-- HERE /", "F", E},
        {"Can't locate No/Such/Module.pm in @INC (you may need to install the No::Such::Module "
         "module) (@INC contains: /etc/perl /usr/share/perl5)",
         "F", E},
        {R"(Useless use of a constant ("abc") in void context)", "W", W},
        {R"(Name "main::lonely" used only once: possible typo)", "W", W},
        {"Found = in conditional, should be ==", "W", W},
        {"Possible precedence issue with control flow operator", "W", W},
        {R"(Unquoted string "foo" may clash with future reserved word)", "W", W},
        {R"(Argument "*main::2" isn't numeric in addition (+))", "W", W},
        {"Use of uninitialized value $x in concatenation (.) or string", "W", W},
        {R"(\1 better written as $1)", "W", W},
        {"Bareword found where operator expected", "S", W},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DiagnosticEntry* entry = catalogue->Match(c.text);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->severity, c.severity);
        EXPECT_EQ(entry->kind, c.kind);
    }
    // Text of a script's own die must stay unknown. If the catalogue made from the page held a
    // pattern that fits anything, this would find it.
    EXPECT_EQ(catalogue->Match("stop here"), nullptr);
}

} // namespace
} // namespace vantrel::core
