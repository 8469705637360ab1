#include "testkit/testkit.h"

#include "common/figuras.h"

#include "common/db.h"

#include "common/clock.h"
#include "common/programfolder.h"
#include "common/ui/rights.h"
#include "shell/arquivos_programa.h"
#include "shell/inicia.h"
#include "shell/telas.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QWidget>
#include <gtest/gtest.h>

namespace cavoro::test {

void ScriptedDialogs::mensagem(const QString& texto, Icone icone, const QString& titulo) {
    mensagens.push_back({texto, icone, titulo, false});
}

bool ScriptedDialogs::pergunta(const QString& texto, const QString& titulo) {
    mensagens.push_back({texto, Icone::Pergunta, titulo, true});
    if (respostas.empty()) {
        ADD_FAILURE() << "unexpected question: " << texto.toStdString();
        return false;
    }
    const bool r = respostas.front();
    respostas.pop_front();
    return r;
}

std::optional<QString> ScriptedDialogs::entrada(const QString& texto, const QString& titulo, const QString&, bool) {
    mensagens.push_back({texto, Icone::Nenhum, titulo, true});
    if (entradas.empty()) {
        ADD_FAILURE() << "unexpected input box: " << texto.toStdString();
        return std::nullopt;
    }
    auto r = entradas.front();
    entradas.pop_front();
    return r;
}

void ScriptedDialogs::modal(QWidget* form) {
    if (aoModal) aoModal(form);
}

QStringList ScriptedDialogs::textos() const {
    QStringList out;
    for (const Mensagem& m : mensagens) out << m.texto;
    return out;
}

Ambiente::Ambiente(const QDateTime& agora) {
    definePastaPrograma(dir_.path());
    auto d = std::make_unique<ScriptedDialogs>();
    dialogs_ = d.get();
    anterior_ = instalaDialogs(std::move(d));
    Sessao::atual().limpa();
    fixaRelogio(agora);
    registraTodasAsTelas();  // a test that replaced a screen's opener leaves it to itself
    registraArquivosDoPrograma();
}

Ambiente::~Ambiente() {
    aguardaVerificacaoDaPartida();  // the start's page check reads the folder that goes now
    // Figures still worked out off the screen's thread read this folder's files: they end first.
    aguardaFiguras();
    // The folder goes with the test: so do the connections the data layer kept on its files.
    fechaConexoesGuardadas(dir_.path());
    instalaDialogs(std::move(anterior_));
    Sessao::atual().limpa();
    fixaRelogio(QDateTime());
}

Carimbo linhaListada(const FileLayout& arquivo, const QString& cd, const QString& coluna) {
    const Db db = Db::open(arquivo);
    const auto r = db.first(QStringLiteral("SELECT rowid, * FROM cada WHERE \"%1\" = ? ORDER BY rowid LIMIT 1").arg(coluna), {cd});
    return r ? Carimbo::daLinha(db, QStringLiteral("cada"), coluna, *r) : Carimbo::le(db, QStringLiteral("cada"), coluna, cd);
}

Carimbo documentoListado(const FileLayout& arquivo, const QString& chave, const QString& coluna) {
    return Carimbo::le(Db::open(arquivo), QStringLiteral("cada"), coluna, chave);
}

void cola(QWidget* caixa, const QString& texto) {
    if (auto* e = qobject_cast<QLineEdit*>(caixa)) e->selectAll();
    QGuiApplication::clipboard()->setText(texto);
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(caixa, &tecla);
}

void sobrescrevePagina(const QString& caminho, int pagina) {
    const int tamanho = Db::openExisting(caminho).scalar("PRAGMA page_size").toInt();
    fechaConexoesGuardadas(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_GT(f.size(), qint64(pagina) * tamanho) << "the file has no page " << pagina;
    f.seek(qint64(pagina - 1) * tamanho);
    f.write(QByteArray(tamanho, '\x5a'));
}

void poeDiarioDeOutraPasta(const QString& caminho, const FileLayout& layout) {
    QTemporaryDir outra;
    const QString alheio = outra.filePath(QFileInfo(caminho).fileName());
    {
        Db db = Db::openPath(alheio, layout);
        const Table& t = layout.tables.front();
        {
            // The other shop's file holds rows of its own.
            Transaction tx(db);
            for (int i = 0; i < 300; ++i) db.insert(t.name, {{t.columns.front().name, QString(200, u'b')}});
            tx.commit();
        }
        // A write bigger than the page cache: its journal is synced, and so valid, before the commit.
        db.exec(QStringLiteral("PRAGMA cache_size = 2"));
        Transaction tx(db);
        for (int i = 0; i < 100; ++i) db.insert(t.name, {{t.columns.front().name, QString(1000, u'x')}});
        // The write's journal is on disk now; its header names the file's size before the write.
        QFile::remove(caminho + QStringLiteral("-journal"));
        ASSERT_TRUE(QFile::copy(alheio + QStringLiteral("-journal"), caminho + QStringLiteral("-journal")));
    }
    fechaConexoesGuardadas(outra.path());
    fechaConexoesGuardadas(QFileInfo(caminho).absolutePath());
}

QString pastaFonte() {
    const QString p = qEnvironmentVariable("CAVORO_SOURCE");
    return p.isEmpty() ? QStringLiteral(CAVORO_SOURCE_DIR) : p;
}

QString pastaShared() {
    QString p = qEnvironmentVariable("CAVORO_SHARED");
    if (p.isEmpty()) p = QStringLiteral(CAVORO_SOURCE_DIR "/../shared");
    QFileInfo fi(p);
    if (!fi.isDir() || !QFileInfo(p + QStringLiteral("/nfe-schemas")).exists()) return {};
    return fi.canonicalFilePath();
}

}  // namespace cavoro::test
