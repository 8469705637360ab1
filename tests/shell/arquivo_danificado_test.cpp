// A data file the start's page check named damaged is never written, by any screen or rule: the
// write is refused naming the file and the file stays byte for byte as it was. A sound copy put in
// its place is taken without a restart. A file in the folder that is not one of the program's never
// stops the start.
#include "apoio_inicio.h"
#include "cash/arquivos.h"
#include "cash/caixa_grava.h"
#include "catalogue/arquivos.h"
#include "catalogue/caixavalor.h"
#include "catalogue/produtos_telas.h"
#include "catalogue/servicos_telas.h"
#include "common/db.h"
#include "registers/arquivos.h"
#include "registers/clientes.h"
#include "registers/fornecedores.h"
#include "settings/arquivos.h"
#include "settings/empresa.h"
#include "settings/usuarios_grava.h"
#include "shell/inicia.h"
#include "shell/inicio.h"
#include "shell/login.h"
#include "stock/arquivos.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace cavoro;

namespace {

QByteArray conteudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

quint64 inode(const QString& caminho) {
    struct stat st {};
    return ::stat(QFile::encodeName(caminho).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

// Writes `bytes` over the file where it is, as cp does: the same file on disk, new contents.
void escrevePorCima(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Damage the page check finds and that no save reads: a table of its own beside the layout's,
// whose last page is overwritten. What the file holds for the shop stays readable, so a write
// that is not refused goes into it. Returns the file as it was just before the damage (sound).
QByteArray estraga(const QString& caminho) {
    {
        Db db = Db::openExisting(caminho);
        db.exec("CREATE TABLE sobra (x TEXT)");
        Transaction tx(db);
        for (int i = 0; i < 200; ++i) db.exec("INSERT INTO sobra VALUES (?)", {QString(300, u'z')});
        tx.commit();
    }
    fechaConexoesGuardadas(QFileInfo(caminho).absolutePath());
    const QByteArray sao = conteudo(caminho);
    const Db db = Db::openExisting(caminho);
    const qint64 tamanho = db.scalar("PRAGMA page_size").toLongLong();
    const qint64 ultima = db.scalar("PRAGMA page_count").toLongLong();
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek((ultima - 1) * tamanho);
    f.write(QByteArray(tamanho, '\x5a'));
    return sao;
}

// The start's check of a folder made whole, with `arquivo` damaged: it names that file alone.
// Returns the sentence it was named with, and the sound copy of the file.
std::pair<QString, QByteArray> nomeiaDanificado(const test::Ambiente& amb, const FileLayout& arquivo) {
    EXPECT_EQ(verificaArquivosDados(amb.pasta()), QStringList());
    const QString caminho = amb.arquivo(arquivo.fileName);
    const QByteArray sao = estraga(caminho);
    const QStringList falhas = verificaArquivosDados(amb.pasta());
    EXPECT_EQ(falhas.size(), 1) << falhas.join(u'\n').toStdString();
    const QString texto = falhas.value(0);
    EXPECT_TRUE(texto.startsWith("O arquivo de dados " + arquivo.fileName + " está danificado.")) << texto.toStdString();
    return {texto, sao};
}

// The sentence `faz` was refused with; empty when it went through.
QString recusa(const std::function<void()>& faz) {
    try {
        faz();
    } catch (const DbError& e) {
        return e.mensagem;
    }
    return {};
}

const FileLayout& clientesComColunaNova() {
    static const FileLayout f = [] {
        FileLayout l = arq::cavoro2();
        l.tables.front().columns.push_back({"nova_coluna", Kind::Text});
        return l;
    }();
    return f;
}

const FileLayout& clientesDeOutraVersao() {
    static const FileLayout f = arq::cavoro2();  // another layout object: its first opening checks the file
    return f;
}

}  // namespace

// Every way the data layer writes a file, refused once the page check named it.
TEST(ArquivoDanificado, NenhumaGravacaoDoMotorEntraNele) {
    struct Caso {
        const char* nome;
        const FileLayout& (*arquivo)();
        std::function<void(const QString& caminho)> prepara;  // before the damage
        std::function<void()> grava;
    } casos[] = {
        {"a single insert", arq::cavoro2, nullptr, [] { Db::open(arq::cavoro2()).insert("cada", {{"A1", "Maria"}}); }},
        {"a raw statement", arq::cavoro2, nullptr, [] { Db::open(arq::cavoro2()).exec("DELETE FROM numeracao"); }},
        {"a transaction", arq::cavoro2, nullptr,
         [] {
             Db db = Db::open(arq::cavoro2());
             Transaction tx(db);
             db.insert("cada", {{"A1", "Maria"}});
             tx.commit();
         }},
        {"many rows at once", arq::cavoro2, nullptr,
         [] { Db::open(arq::cavoro2()).insertMany("cada", {{{"A1", "Maria"}}, {{"A1", "João"}}}); }},
        {"the numbering's mark", arq::cavoro2, nullptr,
         [] {
             Db db = Db::open(arq::cavoro2());
             proximoNumero({{&db, "cada", "cd"}});
         }},
        {"a kept count lost", arq::cavoro17,
         [](const QString& c) { Db::openExisting(c).exec("DELETE FROM contagens_mantidas"); },
         [] { Db::open(arq::cavoro17()).contagemMantida("cada", "documentos"); }},
        {"a column new to the layout", arq::cavoro2, nullptr, [] { Db::open(clientesComColunaNova()); }},
        {"a layout step of an older file", arq::cavoro2,
         [](const QString& c) { Db::openExisting(c).exec("PRAGMA user_version = 0"); },
         [] { Db::open(clientesDeOutraVersao()); }},
        {"a unit of work", arq::cavoro2, nullptr, [] { UnidadeDeTrabalho({&arq::cavoro2(), &arq::cavoro3()}); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        test::Ambiente amb;
        ASSERT_EQ(verificaArquivosDados(amb.pasta()), QStringList());
        const QString caminho = amb.arquivo(caso.arquivo().fileName);
        if (caso.prepara) {
            caso.prepara(caminho);
            fechaConexoesGuardadas(amb.pasta());
        }
        const auto [texto, sao] = nomeiaDanificado(amb, caso.arquivo());
        const QByteArray antes = conteudo(caminho);
        EXPECT_EQ(recusa(caso.grava), texto);
        fechaConexoesGuardadas(amb.pasta());
        EXPECT_TRUE(conteudo(caminho) == antes) << "the damaged file was written";
    }
}

// Each editor's save and a cash-book entry: the refusal is shown naming the file, never the
// success; a sound copy written over the damaged file is then taken by the same screen.
TEST(ArquivoDanificado, CadaEditorRecusaENadaGravaEDepoisTomaACopiaBoa) {
    struct Caso {
        const char* nome;
        const FileLayout& (*arquivo)();
        std::function<void()> grava;  // fills the screen and saves
        std::function<void()> descarrega;
    } casos[] = {
        {"client", arq::cavoro2,
         [] {
             auto& e = form<clientes_grava>();
             e.A1->setText("Maria");
             e.grava();
         },
         [] { descarrega<clientes_grava>(); }},
        {"supplier", arq::cavoro3,
         [] {
             auto& e = form<fornecedores_grava>();
             e.A1->setText("Distribuidora");
             e.grava();
         },
         [] { descarrega<fornecedores_grava>(); }},
        {"product", arq::cavoro6,
         [] {
             auto& e = form<produtos_grava>();
             e.A3->setText("Caneta");
             e.grava();
         },
         [] { descarrega<produtos_grava>(); }},
        {"service", arq::cavoro4,
         [] {
             auto& e = form<servicos_grava>();
             e.A1->setText("Instalação");
             e.A5->setText("1500");
             e.grava();
         },
         [] { descarrega<servicos_grava>(); }},
        {"user", arq::cavoro5,
         [] {
             auto& e = form<usuarios_grava>();
             e.A1->setText("Paula");
             e.a2->setEditText("Ativo");
             e.A3->setText("senha");
             e.grava();
         },
         [] { descarrega<usuarios_grava>(); }},
        {"settings", arq::cavoro1,
         [] {
             auto& e = form<empresa>();
             e.X1->setText("Loja Nova");
             e.grava();
         },
         [] {
             descarrega<empresa>();
             descarrega<inicio>();
         }},
        {"cash-book entry", arq::cavoro18,
         [] {
             auto& e = form<caixa_grava>();
             e.a2->setText("Troco");
             e.A5->setText("5,00");
             e.grava();
         },
         [] { descarrega<caixa_grava>(); }},
    };
    const QString sucesso = "Operação realizada com sucesso.";
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        test::Shell t;
        const auto descarrega = qScopeGuard([&] {
            caso.descarrega();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        const auto [texto, sao] = nomeiaDanificado(t.amb, caso.arquivo());
        const QString caminho = t.amb.arquivo(caso.arquivo().fileName);
        const QByteArray antes = conteudo(caminho);

        t.dialogos().respostas = {false};
        caso.grava();
        const QStringList vistas = t.dialogos().textos();
        EXPECT_FALSE(vistas.contains(sucesso)) << vistas.join(u'\n').toStdString();
        EXPECT_TRUE(vistas.join(u'\n').contains(texto)) << vistas.join(u'\n').toStdString();
        fechaConexoesGuardadas(t.amb.pasta());
        EXPECT_TRUE(conteudo(caminho) == antes) << "the damaged file was written";

        // The shop copies its sound file over the damaged one while the program runs.
        const quint64 mesmo = inode(caminho);
        escrevePorCima(caminho, sao);
        ASSERT_EQ(inode(caminho), mesmo);
        t.dialogos().mensagens.clear();
        t.dialogos().respostas = {false};
        caso.grava();
        EXPECT_TRUE(t.dialogos().textos().contains(sucesso)) << t.dialogos().textos().join(u'\n').toStdString();
        EXPECT_TRUE(conteudo(caminho) != sao);
    }
}

// A sound file put in place of the damaged one, however it gets there, is taken at the next write
// without a restart; a damaged one put there stays refused.
TEST(ArquivoDanificado, CopiaBoaPostaNoLugarEhTomadaSemReiniciar) {
    struct Caso {
        const char* nome;
        bool boa;
        std::function<void(const QString& caminho, const QByteArray& copia)> poe;
    } casos[] = {
        {"written over it in place", true, [](const QString& c, const QByteArray& b) { escrevePorCima(c, b); }},
        {"built beside it and renamed in", true,
         [](const QString& c, const QByteArray& b) {
             escrevePorCima(c + ".tmp", b);
             ASSERT_EQ(::rename(QFile::encodeName(c + ".tmp").constData(), QFile::encodeName(c).constData()), 0);
         }},
        {"removed and copied in", true,
         [](const QString& c, const QByteArray& b) {
             ASSERT_TRUE(QFile::remove(c));
             escrevePorCima(c, b);
         }},
        {"another damaged file written over it", false,
         [](const QString& c, const QByteArray&) {
             QByteArray outra = conteudo(c);
             outra.append(QByteArray(4096, '\x5a'));  // one more page, of nothing
             escrevePorCima(c, outra);
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        test::Ambiente amb;
        const auto [texto, sao] = nomeiaDanificado(amb, arq::cavoro2());
        const QString caminho = amb.arquivo("cavoro2.Mdb");
        const auto grava = [] {
            UnidadeDeTrabalho uow({&arq::cavoro2(), &arq::cavoro3()});
            Db& db = uow[arq::cavoro2()];
            db.insert("cada", {{"cd", db.nextCode("cada", "cd")}, {"A1", "Maria"}});
            uow.commit();
        };
        ASSERT_EQ(recusa(grava), texto);
        caso.poe(caminho, sao);
        if (caso.boa) {
            EXPECT_EQ(recusa(grava), "");
            EXPECT_EQ(Db::open(arq::cavoro2()).scalar("SELECT A1 FROM cada").toString(), "Maria");
            EXPECT_EQ(recusa([] { Db::open(arq::cavoro2()).insert("cada", {{"A1", "João"}}); }), "");
        } else {
            const QByteArray antes = conteudo(caminho);
            EXPECT_TRUE(recusa(grava).startsWith("O arquivo de dados cavoro2.Mdb está danificado.")) << recusa(grava).toStdString();
            fechaConexoesGuardadas(amb.pasta());
            EXPECT_TRUE(conteudo(caminho) == antes);
        }
    }
}

// Files of the earlier system, copies and other ".mdb" files beside the data files are not the
// program's: read-only, empty or unreadable, none is named and the start goes on.
TEST(ArquivoDanificado, ArquivoQueNaoEhDoProgramaNaoParaAPartida) {
    test::Shell t;
    ASSERT_EQ(verificaArquivosDados(t.amb.pasta()), QStringList());
    Db::open(arq::cavoro1()).exec("UPDATE empresa SET Check2 = '0'");  // no sign-in asked
    fechaConexoesGuardadas(t.amb.pasta());
    const auto poe = [&](const QString& nome, const QByteArray& bytes) {
        escrevePorCima(t.amb.arquivo(nome), bytes);
        QFile::setPermissions(t.amb.arquivo(nome), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    };
    poe("antigo.mdb", QByteArray("\0\1\0\0Standard ACE DB\0", 20) + QByteArray(4000, '\0'));
    poe("vazio.mdb", QByteArray());
    QByteArray copia = conteudo(t.amb.arquivo("cavoro2.Mdb"));
    copia.replace(4096, 4096, QByteArray(4096, '\x5a'));  // its second page unreadable
    poe("cavoro2 - Copia.Mdb", copia);

    form<inicia>();
    aguardaVerificacaoDaPartida();
    EXPECT_EQ(t.dialogos().textos(), QStringList());
    EXPECT_EQ(t.encerramentos, 0);
    EXPECT_TRUE(carregado<inicio>());
    descarrega<inicio>();
}
