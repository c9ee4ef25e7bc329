// fetch between servers and scripts that do things wrong, and what is left when its session has gone.

#include "FetchFixture.h"

using namespace Qt::StringLiterals;

namespace {

/// The text "packed".
const auto gzipped = QByteArray::fromHex("1f8b08000000000002032b484cce4e4d010010b4f62106000000");

/// In the encoding that HTTP calls "deflate".
QByteArray deflated(const QByteArray &content)
{
    return qCompress(content, 1).sliced(4); // before it stands the size
}

QByteArray answer(const QByteArray &head, const QByteArray &body)
{
    return "HTTP/1.1 200 OK\r\n" + head + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace

class tst_Fetch_Hostile : public QObject, private FetchFixture
{
    Q_OBJECT

private slots:
    void init() { begin(); }
    void cleanup() { end(); }

    void servers_data();
    void servers();
    void redirects_data();
    void redirects();
    void scripts_data();
    void scripts();
    void aBodyThatGrowsWhenUnpacked();
    void abortInTheMiddleOfTheBody();
    void abortTwiceAndTooLate();
    void timeout();
    void aTimeoutKeepsNoSession();
    void nothingComesAfterTheSession_data();
    void nothingComesAfterTheSession();
    void functionsOfASessionThatHasGone();
};

void tst_Fetch_Hostile::servers_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("options");
    /// Of the status, the text, and a field; or of the error.
    QTest::addColumn<QString>("expected");
    const auto none = u"{}"_s;
    const auto failed = u"^TypeError: fetch of .+ has failed: .+"_s;

    QTest::newRow("gzip") << answer("Content-Encoding: gzip\r\nX: y\r\n", gzipped) << none << u"^200 packed y$"_s;
    QTest::newRow("gzip that is none") << answer("Content-Encoding: gzip\r\n", "plain") << none << failed;
    QTest::newRow("gzip that ends early") << answer("Content-Encoding: gzip\r\n", gzipped.chopped(10)) << none
                                          << u"^200 packe undefined$"_s; // as browsers take it
    QTest::newRow("no UTF-8") << answer("X: y\r\n", "a\xFF\xC3") << none << u"^200 a\uFFFD\uFFFD y$"_s;
    QTest::newRow("byte order mark") << answer("X: y\r\n", "\xEF\xBB\xBF"_ba + "a") << none << u"^200 a y$"_s;
    QTest::newRow("field beyond ASCII") << answer("X: \xE9\r\n", "a") << none << u"^200 a \u00E9$"_s;
    QTest::newRow("field without a value") << answer("X:\r\n", "a") << none << u"^200 a $"_s;
    QTest::newRow("field in two lines") << answer("X: a\r\n b\r\n", "a") << none << u"^200 a a b$"_s;
    QTest::newRow("field with a name that is none") << answer("A B: c\r\nX: y\r\n", "a") << none << u"^200 a y$"_s;
    QTest::newRow("field with a control character") << answer("A: \x01\r\nX: y\r\n", "a") << none << u"^200 a y$"_s;
    QTest::newRow("line without a colon") << answer("nonsense\r\nX: y\r\n", "a") << none << u"^200 a y$|"_s + failed;
    QTest::newRow("body of no content") << "HTTP/1.1 204 No Content\r\nX: y\r\nContent-Length: 3\r\n\r\nabc"_ba << none
                                        << u"^204  y$"_s;
    QTest::newRow("body of what is not modified")
        << "HTTP/1.1 304 Not Modified\r\nX: y\r\nContent-Length: 3\r\n\r\nabc"_ba << none << u"^304  y$"_s;
    QTest::newRow("body of a head") << answer("X: y\r\n", "abc") << u"{ method: 'HEAD' }"_s << u"^200  y$"_s;
    QTest::newRow("provisional answers")
        << "HTTP/1.1 103 Early Hints\r\nX: n\r\n\r\nHTTP/1.1 200 OK\r\nX: y\r\nContent-Length: 1\r\n\r\na"_ba << none
        << u"^200 a y$"_s;
    QTest::newRow("status that is none") << "HTTP/1.1 999 Nope\r\nX: y\r\nContent-Length: 1\r\n\r\na"_ba << none
                                         << failed;
    QTest::newRow("status 0") << "HTTP/1.1 000 Nope\r\nContent-Length: 1\r\n\r\na"_ba << none << failed;
    QTest::newRow("no HTTP") << "\x16\x03\x01 hello\r\n\r\n"_ba << none << failed;
    QTest::newRow("nothing") << ""_ba << none << failed;
    QTest::newRow("two lengths") << "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 5\r\n\r\nabcde"_ba << none
                                 << u"^200 (a|abcde) undefined$|"_s + failed;
    QTest::newRow("negative length") << "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\na"_ba << none << failed;
    QTest::newRow("broken pieces") << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc"_ba << none
                                   << failed;
    QTest::newRow("pieces without an end")
        << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n"_ba << none << failed;
}

void tst_Fetch_Hostile::servers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, options);
    QFETCH(QString, expected);
    m_server->setAnswer("/", Answer::bytes(bytes));
    const auto text = result(
        u"fetch(BASE + '/', %1).then(async (r) => `${r.status} ${await r.text()} ${r.headers.get('x') ?? undefined}`)"_s
            .arg(options));
    QVERIFY2(QRegularExpression(expected).match(text).hasMatch(), qPrintable(text));
    QVERIFY(!m_command->stayRunning());
    QCOMPARE(m_command->logsWhenRunViaTests(), QVariantList());
}

void tst_Fetch_Hostile::redirects_data()
{
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<QString>("expected");
    const auto failed = u"^TypeError: fetch of .+/begin has failed: .+"_s;
    QTest::newRow("in a circle") << "/begin"_ba
                                 << failed + u" Ask for the address that the server leads to in the end\\.$"_s;
    QTest::newRow("to a file") << "file:///etc/passwd"_ba << failed;
    QTest::newRow("to plain http elsewhere") << "http://server.invalid/"_ba << failed;
    QTest::newRow("to another scheme") << "gopher://127.0.0.1/"_ba << failed;
    QTest::newRow("to data") << "data:text/plain,a"_ba << failed;
    QTest::newRow("to no URL") << "http://[::bad/"_ba << failed;
    QTest::newRow("with credentials") << "http://user:secret@127.0.0.1:PORT/end"_ba << u"^200$|"_s + failed;
    QTest::newRow("to nowhere") << ""_ba << failed;
}

void tst_Fetch_Hostile::redirects()
{
    QFETCH(QByteArray, location);
    QFETCH(QString, expected);
    m_server->setAnswer("/begin", Answer::redirect(location.replace("PORT", QByteArray::number(m_server->port()))));
    m_server->setAnswer("/end", Answer::response(200, "end"));
    const auto text = result(u"fetch(BASE + '/begin').then((r) => r.status)"_s);
    QVERIFY2(QRegularExpression(expected).match(text).hasMatch(), qPrintable(text));
    QVERIFY(m_server->requestedPaths().size() < 100);
    QVERIFY(!m_command->stayRunning());
}

void tst_Fetch_Hostile::scripts_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *tag, const QString &expression, const QString &expected) {
        QTest::newRow(tag) << expression << expected;
    };
    row("line end in a value", u"fetch(BASE, { headers: { X: 'a\\r\\nY: b' } })"_s,
        u"TypeError: The value of the field \"X\" has characters that headers cannot have."_s);
    row("line end in a name", u"fetch(BASE, { headers: { 'X\\r\\nY': 'b' } })"_s,
        u"TypeError: Headers cannot have a field named \"X\r\nY\"."_s);
    row("empty name", u"fetch(BASE, { headers: { '': 'b' } })"_s,
        u"TypeError: Headers cannot have a field named \"\"."_s);
    row("letters beyond Latin-1", u"fetch(BASE, { headers: { X: '\u20AC' } })"_s,
        u"TypeError: The value of the field \"X\" has characters that headers cannot have."_s);
    row("line end in the method", u"fetch(BASE, { method: 'GET / HTTP/1.1\\r\\nX: y' })"_s,
        u"TypeError: fetch of BASE/ has failed: fetch cannot use the method \"GET / HTTP/1.1\r\nX: y\". "
        "Use GET, HEAD, POST, PUT, PATCH, DELETE or OPTIONS."_s);
    row("line end in the URL", u"fetch(BASE + '/a\\r\\nb').then((r) => r.text())"_s, u"ab"_s);
    row("space in the URL", u"fetch(BASE + '/a b').then((r) => r.text())"_s, u"space"_s);
    row("letters in the URL", u"fetch(BASE + '/\u00E9').then((r) => r.text())"_s, u"letter"_s);
    row("credentials in the URL", u"fetch('https://user:secret@server.invalid/')"_s,
        u"TypeError: Request cannot be constructed from a URL that includes credentials: "
        "https://user:secret@server.invalid/"_s);
    row("nothing", u"fetch()"_s, u"TypeError: Failed to parse URL from undefined"_s);
    row("symbol", u"fetch(Symbol('a'))"_s, u"TypeError: Failed to parse URL from Symbol(a)"_s);
    row("URL that cannot be a text", u"fetch({ toString() { throw new RangeError('no') } })"_s, u"RangeError: no"_s);
    row("body of a GET", u"fetch(BASE, { body: 'a' })"_s,
        u"TypeError: Request with GET/HEAD method cannot have body."_s);
    row("object as a body", u"fetch(BASE + '/ab', { method: 'POST', body: { a: 1 } }).then((r) => r.text())"_s,
        u"ab"_s);
    row("no signal", u"fetch(BASE, { signal: {} })"_s,
        u"TypeError: The signal of a request has to be an AbortSignal, such as that of an AbortController."_s);
    row("signal null", u"fetch(BASE + '/ab', { signal: null }).then((r) => r.text())"_s, u"ab"_s);
    row("options that are none", u"fetch(BASE + '/ab', null).then((r) => r.text())"_s, u"ab"_s);
    row("reason of an abort", u"fetch(BASE, { signal: AbortSignal.abort(new RangeError('mine')) })"_s,
        u"RangeError: mine"_s);
    row("aborted for nothing", u"fetch(BASE, { signal: AbortSignal.abort(0) })"_s, u"0"_s);
    row("body read twice", u"fetch(BASE + '/ab').then(async (r) => { await r.text(); return r.json(); })"_s,
        u"TypeError: Body is unusable: Body has already been read"_s);
    row("no JSON", u"fetch(BASE + '/ab').then((r) => r.json()).catch((e) => e.name)"_s, u"SyntaxError"_s);
    row("cloned after reading", u"fetch(BASE + '/ab').then(async (r) => { await r.text(); return r.clone(); })"_s,
        u"TypeError: Body is unusable: Body has already been read"_s);
}

void tst_Fetch_Hostile::scripts()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    m_server->setAnswer("/ab", Answer::response(200, "ab"));
    m_server->setAnswer("/a%20b", Answer::response(200, "space"));
    m_server->setAnswer("/%C3%A9", Answer::response(200, "letter"));
    QCOMPARE(result(expression), expected.replace(u"BASE"_s, m_server->url(u""_s).toString()));
    QVERIFY(!m_command->stayRunning());
}

void tst_Fetch_Hostile::aBodyThatGrowsWhenUnpacked()
{
    m_server->setAnswer(
        "/", Answer::bytes(answer("Content-Encoding: deflate\r\n", deflated(QByteArray(70 << 20, 'a')))));
    const auto text = result(u"fetch(BASE + '/')"_s);
    QVERIFY2(text.endsWith(u"Ask for less: an answer may have 64 MB."), qPrintable(text.left(200)));
}

void tst_Fetch_Hostile::abortInTheMiddleOfTheBody()
{
    m_server->setAnswer("/", Answer::bytes("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc").thenStall());
    start(u"(globalThis.controller = new AbortController(), fetch(BASE + '/', { signal: controller.signal }))"_s);
    const auto promise = m_command->returnValue().value<ScriptValue>();
    m_server->waitForRequests(1);
    QVERIFY(m_command->stayRunning());
    m_command->executeScript(u"controller.abort('enough')"_s);
    QCOMPARE(promise.settledValue(), QVariant(u"enough"_s));
    m_server->waitForHangUps(1);
    m_environment->queue.runQueued();
    QVERIFY(!m_command->stayRunning());
}

void tst_Fetch_Hostile::abortTwiceAndTooLate()
{
    m_server->setAnswer("/", Answer::response(200, "a"));
    QCOMPARE(result(u"(async () => { const c = new AbortController(); const r = await fetch(BASE + '/', "
                    "{ signal: c.signal }); c.abort(); c.abort(); return await r.text(); })()"_s),
        u"a"_s);
    QCOMPARE(result(u"(async () => { const c = new AbortController(); const p = fetch(BASE + '/', { signal: c.signal "
                    "}); c.abort(1); c.abort(2); return await p; })()"_s),
        u"1"_s);
}

void tst_Fetch_Hostile::timeout()
{
    m_server->setAnswer("/", Answer::silence());
    start(u"fetch(BASE + '/', { signal: AbortSignal.timeout(5000) })"_s);
    const auto promise = m_command->returnValue().value<ScriptValue>();
    m_server->waitForRequests(1);
    m_environment->queue.advance(std::chrono::milliseconds(4999));
    QVERIFY(!promise.isSettled());
    m_environment->queue.advance(std::chrono::milliseconds(1));
    QCOMPARE(promise.settledValue(), QVariant(u"TimeoutError: The operation was aborted due to timeout"_s));
    m_server->waitForHangUps(1);
}

void tst_Fetch_Hostile::aTimeoutKeepsNoSession()
{
    m_server->setAnswer("/", Answer::response(200, "a"));
    QCOMPARE(result(u"fetch(BASE + '/', { signal: AbortSignal.timeout(5000) }).then((r) => r.text())"_s), u"a"_s);
    QVERIFY(!m_command->stayRunning());
}

void tst_Fetch_Hostile::nothingComesAfterTheSession_data()
{
    QTest::addColumn<QString>("expression");
    QTest::newRow("timer") << u"new Promise(() => setTimeout(() => { throw new Error('late'); }, 5))"_s;
    QTest::newRow("interval") << u"new Promise(() => setInterval(() => console.log('late'), 5))"_s;
    QTest::newRow("immediate") << u"new Promise(() => setImmediate(() => console.log('late')))"_s;
    QTest::newRow("rejection") << u"new Promise((_, reject) => setTimeout(reject, 5, new Error('late')))"_s;
    QTest::newRow("rejection of nobody")
        << u"(setTimeout(() => Promise.reject(new Error('late')), 5), new Promise(() => {}))"_s;
    QTest::newRow("fetch that comes") << u"fetch(BASE + '/').then(() => console.log('late'))"_s;
    QTest::newRow("fetch that fails") << u"fetch(BASE + '/lost').finally(() => console.log('late'))"_s;
    QTest::newRow("fetch with a time-out")
        << u"fetch(BASE + '/silence', { signal: AbortSignal.timeout(5) }).finally(() => console.log('late'))"_s;
    QTest::newRow("many") << u"Promise.all(Array.from({ length: 20 }, () => fetch(BASE + '/'))).then(console.log)"_s;
}

void tst_Fetch_Hostile::nothingComesAfterTheSession()
{
    QFETCH(QString, expression);
    m_server->setAnswer("/", Answer::response(200, "a"));
    m_server->setAnswer("/lost", Answer::bytes("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nab"));
    m_server->setAnswer("/silence", Answer::silence());
    start(expression);
    const auto promise = m_command->returnValue().value<ScriptValue>();
    QVERIFY(m_command->stayRunning());
    if (expression.contains(u"fetch"))
        m_server->waitForRequests(1);
    m_command->abandonSession();
    m_environment->queue.runQueued();
    m_environment->queue.advance(std::chrono::milliseconds(100));
    // Another's transfer over the same thread comes after whatever was under way.
    QCOMPARE(result(u"fetch(BASE + '/').then((r) => r.text())"_s), u"a"_s);
    QVERIFY(!promise.isSettled());
    QCOMPARE(m_command->logsWhenRunViaTests(), QVariantList());
}

void tst_Fetch_Hostile::functionsOfASessionThatHasGone()
{
    m_server->setAnswer("/", Answer::silence());
    start(u"new Promise(() => setTimeout(() => {}, 1e6))"_s);
    m_command->executeScript(
        u"var controller = new AbortController(); var pending = fetch(BASE, { signal: controller.signal });"
        "function cancel() { controller.abort(); } function again() { return fetch(BASE); }"_s);
    const auto cancel = m_command->executeScript(u"cancel"_s).value<ScriptValue>();
    const auto again = m_command->executeScript(u"again"_s).value<ScriptValue>();
    QVERIFY(cancel.isAlive());
    m_server->waitForRequests(1);
    m_command->abandonSession();
    m_server->waitForHangUps(1);
    QVERIFY(!cancel.isAlive());
    QCOMPARE(cancel.call({}), QVariant());
    QCOMPARE(again.call({}), QVariant());
    QCOMPARE(m_command->logsWhenRunViaTests(), QVariantList());
}

QTEST_GUILESS_MAIN(tst_Fetch_Hostile)
#include "tst_fetch_hostile.moc"
