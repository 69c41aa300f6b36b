/*
 * Checks the three add-playlist forms and their two address helpers through their public calls.
 * Parameterised suites cover how a panel login becomes a playlist address and which texts count as
 * web addresses. The plain tests build playlists from the address, share-code and panel-login
 * forms. They also check that validate() only reports while done() hands the playlist over once
 * through the completed signal. Some tests fill the forms through their setters and others through
 * setProperty with Qt property names.
 */
#include "app/Views/Playlists/AddPlaylistByCodeViewModel.hpp"
#include "app/Views/Playlists/AddPlaylistByURLViewModel.hpp"
#include "app/Views/Playlists/AddPlaylistByXtreamCodesViewModel.hpp"
#include "app/Views/Playlists/WebAddressCheck.hpp"
#include "app/Views/Playlists/XtreamCodesAddress.hpp"
#include "support/CaseName.hpp"

#include <QRegularExpression>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using testsupport::caseName;
using State = TVKDB::PlaylistProcesingState;

// One panel login and the playlist address build() must return for it; label only names the test
// case.
struct PanelCase {
    const char* label;
    QString base;
    QString username;
    QString password;
    QString expected;
};

class PanelAddress : public ::testing::TestWithParam<PanelCase> {};

// build appends get.php with both credentials, type=m3u_plus and output=ts. The cases show that
// trailing slashes on the base are dropped and that reserved characters and non-ASCII text are
// percent-encoded from UTF-8 (é becomes %C3%A9). Letters, digits and -_.~ stay as they are, and an
// empty base gives an address that starts at /get.php.
TEST_P(PanelAddress, IsBuiltFromTheLogin) {
    const auto& c = GetParam();
    EXPECT_EQ(XtreamCodesAddress::build(c.base, c.username, c.password), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelAddress,
    ::testing::Values(
        PanelCase{"plain", "http://panel.test:8080", "ann", "secret",
                  "http://panel.test:8080/get.php?username=ann&password=secret&type=m3u_plus&output=ts"},
        PanelCase{"trailing slash trimmed", "http://panel.test/", "ann", "pw",
                  "http://panel.test/get.php?username=ann&password=pw&type=m3u_plus&output=ts"},
        PanelCase{"several trailing slashes", "http://panel.test//", "ann", "pw",
                  "http://panel.test/get.php?username=ann&password=pw&type=m3u_plus&output=ts"},
        PanelCase{
            "password with # & + %", "http://panel.test", "ann", "a#b&c+d%e",
            "http://panel.test/get.php?username=ann&password=a%23b%26c%2Bd%25e&type=m3u_plus&output=ts"},
        PanelCase{"user with = and space", "http://panel.test", "a=b c", "pw",
                  "http://panel.test/get.php?username=a%3Db%20c&password=pw&type=m3u_plus&output=ts"},
        PanelCase{"non-ASCII", "http://panel.test", "jos\u00e9", "\u00fc",
                  "http://panel.test/get.php?username=jos%C3%A9&password=%C3%BC&type=m3u_plus&output=ts"},
        PanelCase{"unreserved characters stay", "http://panel.test", "a-b_c.d~e", "Z9",
                  "http://panel.test/get.php?username=a-b_c.d~e&password=Z9&type=m3u_plus&output=ts"},
        PanelCase{"all empty", "", "", "", "/get.php?username=&password=&type=m3u_plus&output=ts"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so every other character of
        // the label becomes an underscore. For example, "password with # & + %" turns into
        // "password_with" followed by eight underscores, and labels must stay distinct after this.
        QString name = QString::fromLatin1(info.param.label);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return name.toStdString();
    });

// A text and whether isWebAddress accepts it.
struct AddressCase {
    QString text;
    bool isWebAddress;
};

class WebAddress : public ::testing::TestWithParam<AddressCase> {};

// The cases accept http and https in either letter case, with a host name or IP and an optional
// port, path or query. They reject an empty text, a missing or other scheme, a scheme with no host
// and a space inside the host. A leading space is also rejected, so the text is not trimmed first.
TEST_P(WebAddress, NeedsHttpOrHttpsAndAHost) {
    EXPECT_EQ(WebAddressCheck::isWebAddress(GetParam().text), GetParam().isWebAddress)
        << GetParam().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebAddress,
    ::testing::Values(AddressCase{"http://host.test/list.m3u", true}, AddressCase{"https://host.test", true},
                      AddressCase{"http://127.0.0.1:8000/a.m3u?x=1", true},
                      AddressCase{"HTTP://host.test/a.m3u", true}, AddressCase{"", false},
                      AddressCase{"host.test/list.m3u", false},
                      AddressCase{"ftp://host.test/list.m3u", false},
                      AddressCase{"file:///etc/passwd", false}, AddressCase{"http://", false},
                      AddressCase{"http:///path", false}, AddressCase{"http://host .test/a", false},
                      AddressCase{" http://host.test/a", false}, AddressCase{"javascript:alert(1)", false}),
    [](const auto& info) { return caseName(info.param.text.toStdString()); });

// makePlaylist neither trims nor escapes, so spaces and markup in the name and a space in the
// address come back unchanged. Each call draws a new id, so two calls on one form give two
// different playlists. A new playlist starts as retrieving and unlocked, with every other optional
// field empty.
TEST(AddPlaylistByURLForm, NewPlaylistTakesTheTextsAsTypedWithAFreshId) {
    AddPlaylistByURLViewModel form;
    form.setName(QStringLiteral("  My <b>list</b> "));
    form.setUrl(QStringLiteral("http://host.test/a b"));
    const auto first = form.makePlaylist();
    const auto second = form.makePlaylist();
    EXPECT_EQ(first.name, QStringLiteral("  My <b>list</b> "));
    EXPECT_EQ(first.m3uUrl, QStringLiteral("http://host.test/a b"));
    EXPECT_EQ(first.state, State::retrieving);
    EXPECT_FALSE(first.isLocked);
    EXPECT_FALSE(first.id.isNull());
    EXPECT_NE(first.id, second.id);
    EXPECT_FALSE(first.ticketId || first.lastRetrieveDate || first.updateFrequency ||
                 first.numberOfChannels || first.localPath || first.password);
}

// Loading a stored playlist fills the name and address fields. makePlaylist then starts from the
// stored value and overwrites only name and m3uUrl, so id, state, channel count, lock and retrieve
// date survive an edit.
TEST(AddPlaylistByURLForm, EditingKeepsEveryFieldButNameAndAddress) {
    Playlist stored;
    stored.id = QUuid::createUuid();
    stored.name = QStringLiteral("Old");
    stored.m3uUrl = QStringLiteral("http://old.test/a.m3u");
    stored.state = State::error;
    stored.numberOfChannels = 7;
    stored.isLocked = true;
    stored.lastRetrieveDate = QDateTime::currentDateTimeUtc();

    AddPlaylistByURLViewModel form;
    // setPlaylistValue takes the playlist wrapped in a QVariant; the next test uses setPlaylist,
    // which takes it directly.
    form.setPlaylistValue(QVariant::fromValue(stored));
    EXPECT_EQ(form.name(), QStringLiteral("Old"));
    EXPECT_EQ(form.url(), QStringLiteral("http://old.test/a.m3u"));
    EXPECT_EQ(form.makePlaylist(), stored) << "Done without a change hands back the same playlist";

    form.setName(QStringLiteral("New"));
    form.setUrl(QStringLiteral("http://new.test/b.m3u"));
    auto expected = stored;
    expected.name = QStringLiteral("New");
    expected.m3uUrl = QStringLiteral("http://new.test/b.m3u");
    EXPECT_EQ(form.makePlaylist(), expected);
}

// A stored playlist with no m3uUrl shows an empty address field. The result carries an empty
// string rather than no value, so an edited playlist comes back with its address set.
TEST(AddPlaylistByURLForm, EditingAPlaylistWithoutAnAddressStartsEmptyAndHandsBackAnEmptyAddress) {
    Playlist stored;
    stored.id = QUuid::createUuid();
    stored.name = QStringLiteral("No address");
    AddPlaylistByURLViewModel form;
    form.setPlaylist(stored);
    EXPECT_EQ(form.url(), QString());
    const auto result = form.makePlaylist();
    ASSERT_TRUE(result.m3uUrl.has_value());
    EXPECT_EQ(*result.m3uUrl, QString());
}

// An address typed into the form and whether validate() should let the form close.
struct UrlValidationCase {
    QString url;
    bool closes;
};

class AddPlaylistByURLValidation : public ::testing::TestWithParam<UrlValidationCase> {};

// validate() returns true only for a valid address, and message() is empty exactly then.
// validate() never emits completed, which is left to done(). setUrl clears the message even when
// the new text is still invalid, for example "" followed by "x".
TEST_P(AddPlaylistByURLValidation, KeepsTheFormOpenWithAMessageForAnInvalidAddress) {
    AddPlaylistByURLViewModel form;
    QSignalSpy completed(&form, &AddPlaylistByURLViewModel::completed);
    form.setUrl(GetParam().url);
    EXPECT_EQ(form.validate(), GetParam().closes);
    EXPECT_EQ(form.message().isEmpty(), GetParam().closes);
    EXPECT_EQ(completed.count(), 0) << "validation hands nothing over";
    // Typing again clears the message.
    form.setUrl(GetParam().url + QStringLiteral("x"));
    EXPECT_TRUE(form.message().isEmpty());
}

// Blank or whitespace-only text, a bare file name and a non-web scheme keep the form open; http
// and https addresses close it.
INSTANTIATE_TEST_SUITE_P(Cases, AddPlaylistByURLValidation,
                         ::testing::Values(UrlValidationCase{"", false}, UrlValidationCase{"   ", false},
                                           UrlValidationCase{"list.m3u", false},
                                           UrlValidationCase{"ftp://h.test/a", false},
                                           UrlValidationCase{"http://h.test/a.m3u", true},
                                           UrlValidationCase{"https://h.test", true}),
                         [](const auto& info) { return caseName(info.param.url.toStdString()); });

TEST(AddPlaylistByURLForm, DoneHandsTheBuiltPlaylistToTheCompletionOnce) {
    AddPlaylistByURLViewModel form;
    QSignalSpy completed(&form, &AddPlaylistByURLViewModel::completed);
    form.setName(QStringLiteral("Home"));
    form.setUrl(QStringLiteral("http://h.test/a.m3u"));
    form.done();
    ASSERT_EQ(completed.count(), 1);
    // The signal argument is a QVariant holding the Playlist, and the spy stores each argument in
    // a QVariant of its own, so the value is unwrapped twice.
    const auto playlist = completed.at(0).at(0).value<QVariant>().value<Playlist>();
    EXPECT_EQ(playlist.name, QStringLiteral("Home"));
    EXPECT_EQ(playlist.m3uUrl, QStringLiteral("http://h.test/a.m3u"));
}

// Done pressed again while the sheet closes: each form hands its playlist over once only.
template <typename Form>
void expectOneHandOverFor(const char* form) {
    // Each form starts empty and is never validated here, so the first done() hands over even with
    // blank fields; only the repeats are refused.
    Form model;
    QSignalSpy completed(&model, &Form::completed);
    model.done();
    model.done();
    model.done();
    EXPECT_EQ(completed.count(), 1) << form;
}

TEST(AddPlaylistForms, ARepeatedDoneHandsThePlaylistOverOnce) {
    expectOneHandOverFor<AddPlaylistByURLViewModel>("address");
    expectOneHandOverFor<AddPlaylistByCodeViewModel>("share code");
    expectOneHandOverFor<AddPlaylistByXtreamCodesViewModel>("panel login");
}

// Fields are set through the Qt property names "name", "code" and "password". The texts keep their
// spaces, the code becomes ticketId and the password is stored on the playlist.
TEST(AddPlaylistByCodeForm, BuildsANewPlaylistWithTheMarkerAddressAndTheTextsAsTyped) {
    AddPlaylistByCodeViewModel form;
    form.setProperty("name", QStringLiteral(" Shared "));
    form.setProperty("code", QStringLiteral(" abc123 "));
    form.setProperty("password", QStringLiteral(" Pw "));
    const auto first = form.makePlaylist();
    const auto second = form.makePlaylist();

    EXPECT_EQ(first.name, QStringLiteral(" Shared "));
    EXPECT_EQ(first.ticketId, QStringLiteral(" abc123 "));
    EXPECT_EQ(first.password, QStringLiteral(" Pw "));
    EXPECT_EQ(first.state, State::retrieving);
    EXPECT_FALSE(first.isLocked || first.localPath || first.numberOfChannels || first.lastRetrieveDate ||
                 first.updateFrequency);
    // The address is a marker: the fixed host followed by an upper-case UUID without braces, which
    // changes with every call.
    const QRegularExpression address(QStringLiteral(
        "^http://shared-playlist\\.invalid/[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    ASSERT_TRUE(first.m3uUrl);
    EXPECT_TRUE(address.match(*first.m3uUrl).hasMatch()) << first.m3uUrl->toStdString();
    // Two imports with the same code get different ids and addresses.
    EXPECT_NE(first.id, second.id);
    EXPECT_NE(first.m3uUrl, second.m3uUrl);
}

// An untouched form yields empty strings, not empty optionals; comparing an optional with
// QString() succeeds only when the optional holds a value.
TEST(AddPlaylistByCodeForm, EmptyFieldsAreHandedOverAsEmptyTexts) {
    AddPlaylistByCodeViewModel form;
    const auto playlist = form.makePlaylist();
    EXPECT_EQ(playlist.name, QString());
    EXPECT_EQ(playlist.ticketId, QString());
    EXPECT_EQ(playlist.password, QString());
}

// The panel password goes only into the address, percent-encoded (& becomes %26), and the
// playlist's own password stays empty. The trailing slash of the base is dropped, as build() does.
TEST(AddPlaylistByXtreamCodesForm, BuildsAnAddressPlaylistWhosePasswordLivesOnlyInTheAddress) {
    AddPlaylistByXtreamCodesViewModel form;
    form.setProperty("name", QStringLiteral("Panel"));
    form.setProperty("baseURL", QStringLiteral("http://panel.test/"));
    form.setProperty("username", QStringLiteral("ann"));
    form.setProperty("password", QStringLiteral("p&ss"));
    ASSERT_TRUE(form.validate());
    const auto playlist = form.makePlaylist();
    EXPECT_EQ(playlist.name, QStringLiteral("Panel"));
    EXPECT_EQ(
        playlist.m3uUrl,
        QStringLiteral("http://panel.test/get.php?username=ann&password=p%26ss&type=m3u_plus&output=ts"));
    EXPECT_FALSE(playlist.password.has_value());
    EXPECT_FALSE(playlist.ticketId || playlist.localPath || playlist.isLocked);
    EXPECT_EQ(playlist.state, State::retrieving);
}

// A panel base address and whether validate() lets the form close.
struct PanelValidationCase {
    QString base;
    bool closes;
};

class AddPlaylistByXtreamCodesValidation : public ::testing::TestWithParam<PanelValidationCase> {};

// The username and password hold #, a space and %; since they are the same in every case, only the
// base decides the outcome.
TEST_P(AddPlaylistByXtreamCodesValidation, NeedsASchemeAndAHost) {
    AddPlaylistByXtreamCodesViewModel form;
    form.setProperty("baseURL", GetParam().base);
    form.setProperty("username", QStringLiteral("u#1"));
    form.setProperty("password", QStringLiteral("p w%"));
    EXPECT_EQ(form.validate(), GetParam().closes) << GetParam().base.toStdString();
    EXPECT_EQ(form.message().isEmpty(), GetParam().closes);
}

// A base needs a scheme and a host. A bare host, a host with a port or a scheme alone is refused,
// while http or https with a host, and optionally a port and trailing slash, passes.
INSTANTIATE_TEST_SUITE_P(Cases, AddPlaylistByXtreamCodesValidation,
                         ::testing::Values(PanelValidationCase{"", false},
                                           PanelValidationCase{"panel.test", false},
                                           PanelValidationCase{"panel.test:8080", false},
                                           PanelValidationCase{"http://", false},
                                           PanelValidationCase{"http://panel.test", true},
                                           PanelValidationCase{"https://panel.test:8443/", true}),
                         [](const auto& info) { return caseName(info.param.base.toStdString()); });

} // namespace
