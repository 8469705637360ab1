// A window acts only on the record it loaded: the stamp itself, then every editor's save over a
// table (a record changed by another window, deleted, deleted and made again by hand or by another
// copy of the program under the same code), and the deletion that clears this program's editor.
#include "accounts/contas.h"
#include "agenda/agenda_regras.h"
#include "agenda/arquivos.h"
#include "accounts/arquivos.h"
#include "cash/arquivos.h"
#include "cash/caixa_dia.h"
#include "cash/caixa_regras.h"
#include "cash/recibo_regras.h"
#include "catalogue/arquivos.h"
#include "catalogue/produtos.h"
#include "catalogue/produtos_lista.h"
#include "catalogue/servicos.h"
#include "common/cadastro.h"
#include "registers/arquivos.h"
#include "settings/arquivos.h"
#include "settings/usuarios.h"
#include "common/carimbo.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "testkit/testkit.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace cavoro;

namespace {

const FileLayout& caderno() {
    static const FileLayout f{"Caderno.Mdb", {Table{"cada", {{"cd", Kind::Code}, {"A1"}, {"A2"}}}}};
    return f;
}

// Whether writing `cd` under the stamp goes ahead: "" when it does, else "apagado"/"alterado";
// `parte`: the stamp of a part of a record that may hold no rows.
QString confere(const Carimbo& c, const QString& cd, bool parte = false) {
    Db db = Db::open(caderno());
    Transaction t(db);
    try {
        parte ? c.confereParte(db, cd) : c.confere(db, cd);
        return {};
    } catch (const RegistroMudou& e) {
        return e.apagado ? "apagado" : "alterado";
    }
}

QString confereParte(const Carimbo& c, const QString& cd) { return confere(c, cd, true); }

}  // namespace

// A payment schedule or an order's payments: no rows is a state of its own, and any change of the
// rows, to none or from none, is a change.
TEST(Carimbo, APartMayHoldNoRows) {
    test::Ambiente amb;
    Db db = Db::open(caderno());
    const Carimbo vazia = Carimbo::le(db, "cada", "cd", "000001");
    EXPECT_EQ(confereParte(vazia, "000001"), "");
    EXPECT_EQ(confereParte(vazia, "000002"), "apagado");  // another record's part
    EXPECT_EQ(confereParte(Carimbo(), "000001"), "apagado");
    db.insert("cada", {{"cd", "000001"}, {"A1", "Sinal"}});
    EXPECT_EQ(confereParte(vazia, "000001"), "alterado");
    const Carimbo uma = Carimbo::le(db, "cada", "cd", "000001");
    EXPECT_EQ(confereParte(uma, "000001"), "");
    db.exec("DELETE FROM cada");
    EXPECT_EQ(confereParte(uma, "000001"), "alterado");
}

TEST(Carimbo, FindsTheRecordChangedDeletedOrMadeAgainAndIsRenewedByTheOwnWrite) {
    test::Ambiente amb;
    Db db = Db::open(caderno());
    db.insert("cada", {{"cd", "000001"}, {"A1", "Ana"}, {"A2", "x"}});
    db.insert("cada", {{"cd", "000002"}, {"A1", "Bia"}});
    const Carimbo ana = Carimbo::le(db, "cada", "cd", "000001");
    EXPECT_EQ(confere(ana, "000001"), "");
    EXPECT_EQ(confere(ana, "000002"), "apagado");  // a code whose record the window did not load
    EXPECT_EQ(confere(Carimbo(), "000001"), "apagado");
    EXPECT_EQ(confere(Carimbo::le(db, "cada", "cd", "000009"), "000009"), "apagado");

    // The same values written again by another window are no change; any column's is.
    db.exec("UPDATE cada SET A2 = 'x' WHERE cd = '000001'");
    EXPECT_EQ(confere(ana, "000001"), "");
    db.exec("UPDATE cada SET A2 = 'y' WHERE cd = '000001'");
    EXPECT_EQ(confere(ana, "000001"), "alterado");

    // Deleted; then made again by hand under the same code with other values.
    const Carimbo bia = Carimbo::le(db, "cada", "cd", "000002");
    db.exec("DELETE FROM cada WHERE cd = '000002'");
    EXPECT_EQ(confere(bia, "000002"), "apagado");
    db.insert("cada", {{"cd", "000002"}, {"A1", "Caio"}});
    EXPECT_EQ(confere(bia, "000002"), "alterado");

    // A record of many rows: one more row is a change. The stamp of a list's row is the same.
    const Carimbo caio = Carimbo::le(db, "cada", "cd", "000002");
    EXPECT_EQ(caio, Carimbo::deLinhas(db, "cada", "cd", "000002",
                                      db.query("SELECT " + Carimbo::colunas() + " FROM cada WHERE cd = '000002'")));
    db.insert("cada", {{"cd", "000002"}, {"A1", "Caio"}});
    EXPECT_EQ(confere(caio, "000002"), "alterado");

    // The window's own write renews the stamp inside the transaction: its next write goes ahead.
    Carimbo minha = Carimbo::le(db, "cada", "cd", "000001");
    for (const char* valor : {"1", "2"}) {
        Transaction t(db);
        minha.confere(db, "000001");
        db.exec("UPDATE cada SET A2 = ? WHERE cd = '000001'", {valor});
        minha.renova(db);
        t.commit();
    }
    EXPECT_EQ(confere(minha, "000001"), "");

    // Outside the write's transaction the answer could be old by the write: a program fault.
    EXPECT_THROW(minha.confere(db, "000001"), std::logic_error);
}

// A list page stamps its records of many rows all at once: each stamp then finds what a record's
// own stamp finds, and only in its own record.
TEST(Carimbo, AListPagesStampsFindEachRecordsChanges) {
    test::Ambiente amb;
    struct Caso {
        const char* mudanca;
        const char* sql;  // run on the record's code, after the page was stamped
        const char* esperado;
    };
    const std::vector<Caso> casos{
        {"nothing", "SELECT ?", ""},
        {"the same value again", "UPDATE cada SET A1 = 'b' WHERE cd = ? AND A1 = 'b'", ""},
        {"a value of the second row", "UPDATE cada SET A2 = 'z' WHERE cd = ? AND A1 = 'b'", "alterado"},
        {"a Null made empty", "UPDATE cada SET A2 = '' WHERE cd = ? AND A1 = 'a'", "alterado"},
        {"a row more", "INSERT INTO cada (cd, A1) VALUES (?, 'c')", "alterado"},
        {"a row less", "DELETE FROM cada WHERE cd = ? AND A1 = 'b'", "alterado"},
        {"every row", "DELETE FROM cada WHERE cd = ?", "apagado"},
        {"made again alike", "DELETE FROM cada WHERE cd = ?1; INSERT INTO cada (cd, A1) VALUES (?1, 'a'); "
                             "INSERT INTO cada (cd, A1, A2) VALUES (?1, 'b', 'y')", "alterado"},
    };
    Db db = Db::open(caderno());
    QStringList codigos;
    for (size_t i = 0; i < casos.size(); ++i) {
        const QString cd = QString::number(i + 1).rightJustified(6, u'0');
        codigos << cd;
        db.insert("cada", {{"cd", cd}, {"A1", "a"}});
        db.insert("cada", {{"cd", cd}, {"A1", "b"}, {"A2", "y"}});
    }
    codigos << "000099";  // listed, with no row by the time it is stamped
    const std::vector<Carimbo> pagina = Carimbo::le(db, "cada", "cd", codigos);
    for (size_t i = 0; i < casos.size(); ++i)
        for (const QString& sql : QString::fromUtf8(casos[i].sql).split(u';')) db.exec(sql.trimmed(), {codigos[qsizetype(i)]});
    for (size_t i = 0; i < casos.size(); ++i)
        EXPECT_EQ(confere(pagina[i], codigos[qsizetype(i)]), casos[i].esperado) << casos[i].mudanca;
    EXPECT_EQ(confere(pagina.back(), "000099"), "apagado");
}

TEST(Carimbo, ADeletionReachesTheWindowsShowingThatRecordOnly) {
    Carimbo mostrado;
    {
        test::Ambiente amb;
        Db db = Db::open(caderno());
        db.insert("cada", {{"cd", "000001"}});
        mostrado = Carimbo::le(db, "cada", "cd", "000001");
    }
    int limpezas = 0;
    {
        ObservacaoApagados obs(mostrado, [&] { ++limpezas; });
        anunciaApagado("/outra/pasta/CADERNO.mdb", "cada", "000002");
        anunciaApagado("Outro.Mdb", "cada", "000001");
        EXPECT_EQ(limpezas, 0);
        anunciaApagado("/pasta/Caderno.Mdb", "cada", "000001");
        EXPECT_EQ(limpezas, 1);
    }
    anunciaApagado("Caderno.Mdb", "cada", "000001");  // the window is gone
    EXPECT_EQ(limpezas, 1);
}

// ---- every editor over one table

namespace {

using Salva = std::function<void(const QString& texto)>;

// An editor as its screen uses the rules: `novo` saves a new record whose text is `texto` and
// gives its code; `abre` loads a code as the editor does and gives the editor's save of a new
// text (the stamp kept and renewed as the screen keeps it); `texto` reads what is stored;
// `listados` are the stamps of the lines its list shows (every record); `apagaListado` is the
// list's deletion of a line; `abreLinha` the editor opened from a line of the list. A one-row
// record (`umaLinha`) is its row.
struct Editor {
    const char* nome;
    const FileLayout& (*arquivo)();
    std::function<QString(const QString& texto)> novo;
    std::function<Salva(const QString& cd)> abre;
    std::function<QString(const QString& cd)> texto;
    std::function<std::vector<Carimbo>()> listados;
    std::function<void(const Carimbo& listado)> apagaListado;
    std::function<Salva(const Carimbo& listado)> abreLinha;
    bool umaLinha = true;

    // The list's deletion of the (first) line of `cd`, as listed now.
    void apaga(const QString& cd) const {
        for (const Carimbo& c : listados())
            if (c.chave() == cd) return apagaListado(c);
    }
};

// The stamps of every row of a register file, as the register lists read them.
std::vector<Carimbo> linhasDoCadastro(const FileLayout& arquivo) {
    std::vector<Carimbo> out;
    for (const Row& r : todosRegistros(arquivo, "a1")) out.push_back(Carimbo::daLinha(arquivo, kTabelaCadastro, "cd", r));
    return out;
}

Editor contas(const char* nome, const contas::TipoConta& (*tipo)(), const FileLayout& (*arquivo)()) {
    const auto conta = [tipo](const QString& texto) {
        return contas::Conta{"20/12/2026", "150,00", "NF", tipo().aberta, texto, "Ana", "", "", "0,00", "", ""};
    };
    const auto abre = [=](const QString& cd, qint64 linha) -> Salva {
        auto c = std::make_shared<Carimbo>();
        contas::le(tipo(), cd, c.get(), linha);
        return [=](const QString& t) { *c = contas::grava(tipo(), cd, conta(t), contas::Lancar::Nao, *c).carimbo; };
    };
    return {nome, arquivo,
            [=](const QString& t) { return contas::grava(tipo(), {}, conta(t), contas::Lancar::Nao, {}).codigo; },
            [=](const QString& cd) { return abre(cd, 0); },
            [=](const QString& cd) {
                const auto c = contas::le(tipo(), cd);
                return c ? c->descritivo : QString();
            },
            [=] {
                std::vector<Carimbo> out;
                for (const contas::Listada& l : contas::todas(tipo()).linhas) out.push_back(l.carimbo);
                return out;
            },
            [=](const Carimbo& c) { contas::apaga(tipo(), c); },
            [=](const Carimbo& c) { return abre(c.chave(), c.linha()); }};
}

// A register saved by its boxes (clients, suppliers): the name in A1.
Editor cadastro(const char* nome, const FileLayout& (*arquivo)()) {
    const auto abre = [=](const QString& cd, qint64 linha) -> Salva {
        auto c = std::make_shared<Carimbo>();
        leRegistro(arquivo(), cd, c.get(), linha);
        return [=](const QString& t) { gravaRegistro(arquivo(), cd, {{"A1", t}}, c.get()); };
    };
    return {nome, arquivo,
            [=](const QString& t) { return gravaRegistro(arquivo(), {}, {{"A1", t}}); },
            [=](const QString& cd) { return abre(cd, 0); },
            [=](const QString& cd) {
                const auto r = leRegistro(arquivo(), cd);
                return r ? r->text("A1") : QString();
            },
            [=] { return linhasDoCadastro(arquivo()); },
            [=](const Carimbo& c) { apagaRegistro(arquivo(), c); },
            [=](const Carimbo& c) { return abre(c.chave(), c.linha()); }};
}

// The editors opened on a code (`linha` 0: its first row) or on a list's line.
Salva abreEntrada(const QString& cd, qint64 linha) {
    auto c = std::make_shared<Carimbo>(caixa::leEntrada(Db::open(arq::cavoro18()), cd, linha)->carimbo);
    return [=](const QString& t) {
        Db livro = Db::open(arq::cavoro18());
        caixa::gravaEntrada(livro, cd, {caixa::kCredito, t, "", "DINHEIRO", "3,50"}, *c);
    };
}

Salva abreCompromisso(const QString& cd, qint64 linha) {
    auto c = std::make_shared<std::optional<agenda::Compromisso>>(agenda::busca(cd, linha));
    return [=](const QString& t) {
        agenda::Compromisso novo = c->value_or(agenda::Compromisso{cd, "17/12/2026", "", "Ana", "", ""});
        novo.tarefa = t;
        const agenda::Gravacao g = agenda::grava(novo, *c);
        if (!g.aviso.isEmpty()) throw RegistroMudou(g.aviso == kMsgRegistroApagado);
        *c = g.gravado;
    };
}

Salva abreProduto(const QString& cd, qint64 linha) {
    auto c = std::make_shared<Carimbo>();
    leRegistro(arq::cavoro6(), cd, c.get(), linha);  // as the register editor loads
    return [=](const QString& t) {
        Produto p;
        p.cd = cd;
        p.a3 = t;
        gravaProduto(p, c.get());
    };
}

Salva abreServico(const QString& cd, qint64 linha) {
    auto c = std::make_shared<Carimbo>();
    leRegistro(arq::cavoro4(), cd, c.get(), linha);
    return [=](const QString& t) {
        Servico s{cd, t, "", "", "1,00", "2,00"};
        gravaServico(s, c.get());
    };
}

Salva abreRecibo(const QString& cd, qint64 linha) {
    auto c = std::make_shared<Carimbo>();
    recibo::le(cd, c.get(), linha);
    return [=](const QString& t) { recibo::grava(cd, {"10,00", "", t, "", "", "", ""}, *c); };
}

const std::vector<Direito> kDireitos{{"CLIENTES", "ACESSO", "SIM"}, {"CLIENTES", "GRAVAR", "SIM"}};

const std::vector<Editor>& editores() {
    static const std::vector<Editor> e{
        {"caixa", arq::cavoro18,
         [](const QString& t) {
             Db livro = Db::open(arq::cavoro18());
             Carimbo c;
             return caixa::gravaEntrada(livro, {}, {caixa::kCredito, t, "", "DINHEIRO", "3,50"}, c);
         },
         [](const QString& cd) -> Salva { return abreEntrada(cd, 0); },
         [](const QString& cd) {
             const auto e = caixa::leEntrada(Db::open(arq::cavoro18()), cd);
             return e ? e->entrada.descritivo : QString();
         },
         [] {
             std::vector<Carimbo> out;
             for (const caixa::LinhaCaixa& l : caixa::lancamentosDoDia(Db::open(arq::cavoro18()), QDate(2026, 12, 17)).linhas)
                 out.push_back(l.carimbo);
             return out;
         },
         [](const Carimbo& c) {
             Db livro = Db::open(arq::cavoro18());
             caixa::apagaLancamento(livro, c);
         },
         [](const Carimbo& c) { return abreEntrada(c.chave(), c.linha()); }},
        contas("receber", contas::receber, arq::cavoro7),
        contas("pagar", contas::pagar, arq::cavoro8),
        {"agenda", arq::cavoro16,
         [](const QString& t) {
             return agenda::grava({QString(), "17/12/2026", "", "Ana", "", t}).gravado.cd;
         },
         [](const QString& cd) { return abreCompromisso(cd, 0); },
         [](const QString& cd) {
             const auto c = agenda::busca(cd);
             return c ? c->tarefa : QString();
         },
         [] {
             std::vector<Carimbo> out;
             for (const agenda::Compromisso& c : agenda::todos()) out.push_back(c.carimbo);
             return out;
         },
         [](const Carimbo& c) {
             const QString aviso = agenda::apaga(c);
             if (!aviso.isEmpty()) throw RegistroMudou(aviso == kMsgRegistroApagado);
         },
         [](const Carimbo& c) { return abreCompromisso(c.chave(), c.linha()); }},
        cadastro("clientes", arq::cavoro2),
        cadastro("fornecedores", arq::cavoro3),
        {"produtos", arq::cavoro6,
         [](const QString& t) {
             Produto p;
             p.a3 = t;
             return gravaProduto(p);
         },
         [](const QString& cd) { return abreProduto(cd, 0); },
         [](const QString& cd) {
             const auto p = leProduto(cd);
             return p ? p->a3 : QString();
         },
         [] {
             std::vector<Carimbo> out;
             for (const LinhaProduto& l : listaProdutos(VisaoProdutos::Todos).linhas) out.push_back(l.carimbo);
             return out;
         },
         [](const Carimbo& c) { apagaRegistro(arq::cavoro6(), c); },
         [](const Carimbo& c) { return abreProduto(c.chave(), c.linha()); }},
        {"servicos", arq::cavoro4,
         [](const QString& t) {
             Servico s{{}, t, "", "", "1,00", "2,00"};
             return gravaServico(s);
         },
         [](const QString& cd) { return abreServico(cd, 0); },
         [](const QString& cd) {
             const auto r = leRegistro(arq::cavoro4(), cd);
             return r ? r->text("A1") : QString();
         },
         [] { return linhasDoCadastro(arq::cavoro4()); },
         [](const Carimbo& c) { apagaRegistro(arq::cavoro4(), c); },
         [](const Carimbo& c) { return abreServico(c.chave(), c.linha()); }},
        {"usuarios", arq::cavoro5,
         [](const QString& t) {
             Usuario u;
             u.a1 = t;
             return gravaUsuario(u, kDireitos);
         },
         [](const QString& cd) -> Salva {
             auto c = std::make_shared<Carimbo>();
             Usuario u;
             std::vector<Direito> d;
             carregaUsuario(cd, u, d, c.get());
             return [=](const QString& t) {
                 Usuario novo;
                 novo.cd = cd;
                 novo.a1 = t;
                 gravaUsuario(novo, kDireitos, true, c.get());
             };
         },
         [](const QString& cd) {
             Usuario u;
             std::vector<Direito> d;
             return carregaUsuario(cd, u, d) ? u.a1 : QString();
         },
         [] {
             std::vector<Carimbo> out;
             for (const LinhaUsuario& u : listaUsuarios()) out.push_back(u.carimbo);
             return out;
         },
         [](const Carimbo& c) { apagaUsuario(c); },
         nullptr,
         false},  // a user is one row per right: its code names it
        {"recibos", arq::cavoro9,
         [](const QString& t) {
             Carimbo c;
             return recibo::grava({}, {"10,00", "", t, "", "", "", ""}, c);
         },
         [](const QString& cd) { return abreRecibo(cd, 0); },
         [](const QString& cd) {
             const auto r = recibo::le(cd);
             return r ? r->pagador : QString();
         },
         [] {
             std::vector<Carimbo> out;
             for (const Row& r : recibo::leitorDeTodos().proxima(1000)) out.push_back(recibo::listadoDe(r).carimbo);
             return out;
         },
         [](const Carimbo& c) { apagaRegistro(arq::cavoro9(), c); },
         [](const Carimbo& c) { return abreRecibo(c.chave(), c.linha()); }},
    };
    return e;
}

// Another record's row copied under `para` by hand (a tool, another program): the code is the
// same, the record is not.
void recriaAMao(const FileLayout& arquivo, const QString& de, const QString& para) {
    Db db = Db::open(arquivo);
    Transaction t(db);
    const std::vector<Row> linhas = db.query("SELECT * FROM cada WHERE cd = ?", {de});
    db.exec("DELETE FROM cada WHERE cd = ?", {para});
    for (const Row& r : linhas) {
        Fields f;
        for (int i = 0; i < r.size(); ++i) {
            const QString& nome = r.names().at(i);
            if (nome.endsWith("_k", Qt::CaseInsensitive)) continue;  // the data layer keeps those
            f.emplace_back(nome, nome.compare("cd", Qt::CaseInsensitive) == 0 ? QVariant(para) : r.value(i));
        }
        db.insert("cada", f);
    }
    t.commit();
}

// What the stale save did: "" when it wrote, else "apagado"/"alterado".
QString salva(const std::function<void(const QString&)>& editor, const QString& texto) {
    try {
        editor(texto);
        return {};
    } catch (const RegistroMudou& e) {
        return e.apagado ? "apagado" : "alterado";
    }
}

}  // namespace

TEST(RegistroCarregado, EveryEditorSavesOnlyTheRecordItLoaded) {
    for (const Editor& ed : editores()) {
        SCOPED_TRACE(ed.nome);
        test::Ambiente amb;
        const QString a = ed.novo("Cafe");
        const QString b = ed.novo("Pão");
        const QString c = ed.novo("Leite");

        // Two windows on one record: the second saves first; the first is refused.
        auto primeira = ed.abre(a);
        auto segunda = ed.abre(a);
        EXPECT_EQ(salva(segunda, "Cafe 2"), "");
        EXPECT_EQ(salva(segunda, "Cafe 3"), "");  // its own save never trips its next one
        EXPECT_EQ(salva(primeira, "Cafe velho"), "alterado");
        EXPECT_EQ(ed.texto(a), "Cafe 3");

        // Deleted by the program while a window shows it.
        auto naTela = ed.abre(b);
        ed.apaga(b);
        EXPECT_EQ(salva(naTela, "Pão velho"), "apagado");
        EXPECT_EQ(ed.texto(b), "");

        // Deleted, and another record made under the same code by hand: a record kept in one row
        // is that row, gone; a record of many rows is named by its code, changed.
        auto outra = ed.abre(c);
        ed.apaga(c);
        recriaAMao(ed.arquivo(), a, c);
        EXPECT_EQ(salva(outra, "Leite velho"), ed.umaLinha ? "apagado" : "alterado");
        EXPECT_EQ(ed.texto(c), "Cafe 3");
    }
}

// The child of the test below: as another copy of the program, deletes the first record of every
// editor and saves new ones, then makes the second again by hand from the new one.
TEST(RegistroCarregado, FilhoApagaERecria) {
    const QString pasta = qEnvironmentVariable("CAVORO_TESTE_PASTA_CARIMBO");
    if (pasta.isEmpty()) GTEST_SKIP() << "run by RegistroCarregado.AnotherCopyDeletingAndMakingAgainNeverIsWrittenOver";
    definePastaPrograma(pasta);
    const QStringList codigos = qEnvironmentVariable("CAVORO_TESTE_CODIGOS").split(u',');
    ASSERT_EQ(codigos.size(), qsizetype(2 * editores().size()));
    for (size_t i = 0; i < editores().size(); ++i) {
        const Editor& ed = editores()[i];
        ed.apaga(codigos[qsizetype(2 * i)]);
        const QString novo = ed.novo("da outra cópia");
        ed.apaga(codigos[qsizetype(2 * i + 1)]);
        recriaAMao(ed.arquivo(), novo, codigos[qsizetype(2 * i + 1)]);
    }
}

TEST(RegistroCarregado, AnotherCopyDeletingAndMakingAgainNeverIsWrittenOver) {
    test::Ambiente amb;
    std::vector<std::pair<std::function<void(const QString&)>, std::function<void(const QString&)>>> telas;
    QStringList codigos;
    for (const Editor& ed : editores()) {
        codigos << ed.novo("Cafe") << ed.novo("Pão");
        telas.push_back({ed.abre(codigos.at(codigos.size() - 2)), ed.abre(codigos.back())});
    }
    QProcess outra;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CAVORO_TESTE_PASTA_CARIMBO", amb.pasta());
    env.insert("CAVORO_TESTE_CODIGOS", codigos.join(u','));
    outra.setProcessEnvironment(env);
    outra.setProcessChannelMode(QProcess::ForwardedChannels);
    outra.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=RegistroCarregado.FilhoApagaERecria"});
    ASSERT_TRUE(outra.waitForFinished(60000));
    ASSERT_EQ(outra.exitCode(), 0);
    for (size_t i = 0; i < editores().size(); ++i) {
        const Editor& ed = editores()[i];
        SCOPED_TRACE(ed.nome);
        EXPECT_NE(salva(telas[i].first, "Cafe velho"), "");
        EXPECT_NE(salva(telas[i].second, "Pão velho"), "");
        EXPECT_EQ(ed.texto(codigos.at(qsizetype(2 * i + 1))), "da outra cópia");
        const QString primeiro = ed.texto(codigos.at(qsizetype(2 * i)));
        EXPECT_TRUE(primeiro.isEmpty() || primeiro == "da outra cópia") << primeiro.toStdString();
    }
}

// ---- a code held on two rows (an older file): each row is a record of its own

namespace {

// Every column of the row `rowid` as stored (the key columns too), or "" when it is gone.
QString linhaGuardada(const FileLayout& arquivo, qint64 rowid) {
    const auto r = Db::open(arquivo).first("SELECT * FROM cada WHERE rowid = ?", {rowid});
    if (!r) return {};
    QString out;
    for (int i = 0; i < r->size(); ++i) out += r->names().at(i) + u'=' + r->value(i).toString() + u'|';
    return out;
}

// The lines the list shows for `cd`, in row order.
std::vector<Carimbo> linhasDe(const Editor& ed, const QString& cd) {
    std::vector<Carimbo> out;
    for (const Carimbo& c : ed.listados())
        if (c.chave() == cd) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Carimbo& a, const Carimbo& b) { return a.linha() < b.linha(); });
    return out;
}

// Another record's row copied by hand under `para`, beside the row already there.
void duplicaAMao(const FileLayout& arquivo, const QString& de, const QString& para) {
    Db db = Db::open(arquivo);
    Transaction t(db);
    const Row r = *db.first("SELECT * FROM cada WHERE cd = ?", {de});
    Fields f;
    for (int i = 0; i < r.size(); ++i) {
        const QString& nome = r.names().at(i);
        if (nome.endsWith("_k", Qt::CaseInsensitive) || nome.endsWith("_n", Qt::CaseInsensitive)) continue;
        f.emplace_back(nome, nome.compare("cd", Qt::CaseInsensitive) == 0 ? QVariant(para) : r.value(i));
    }
    db.exec("DELETE FROM cada WHERE cd = ?", {de});
    db.insert("cada", f);
    t.commit();
}

}  // namespace

TEST(RegistroCarregado, TwoRowsUnderOneCodeStayTwoRecords) {
    for (const Editor& ed : editores()) {
        if (!ed.umaLinha) continue;
        SCOPED_TRACE(ed.nome);
        test::Ambiente amb;
        const QString cd = ed.novo("Ana");
        duplicaAMao(ed.arquivo(), ed.novo("Bruno"), cd);
        std::vector<Carimbo> linhas = linhasDe(ed, cd);
        ASSERT_EQ(linhas.size(), 2u);  // the list shows both
        const qint64 ana = linhas[0].linha(), bruno = linhas[1].linha();
        const QString anaGuardada = linhaGuardada(ed.arquivo(), ana);

        // The second row opened from its line, saved twice: only that row changes, and the first
        // row never makes it "changed elsewhere".
        Salva editor = ed.abreLinha(linhas[1]);
        EXPECT_EQ(salva(editor, "Bruno 2"), "");
        EXPECT_EQ(salva(editor, "Bruno 3"), "");
        EXPECT_TRUE(linhaGuardada(ed.arquivo(), bruno).contains("Bruno 3"));
        EXPECT_EQ(linhaGuardada(ed.arquivo(), ana), anaGuardada);

        // The first row's editor saves it alone too.
        EXPECT_EQ(salva(ed.abreLinha(linhasDe(ed, cd)[0]), "Ana 2"), "");
        EXPECT_TRUE(linhaGuardada(ed.arquivo(), ana).contains("Ana 2"));
        const QString brunoGuardado = linhaGuardada(ed.arquivo(), bruno);
        EXPECT_TRUE(brunoGuardado.contains("Bruno 3"));

        // Deleting the first row's line removes that row alone.
        ed.apagaListado(linhasDe(ed, cd)[0]);
        EXPECT_EQ(linhaGuardada(ed.arquivo(), ana), "");
        EXPECT_EQ(linhaGuardada(ed.arquivo(), bruno), brunoGuardado);
        ASSERT_EQ(linhasDe(ed, cd).size(), 1u);
    }
}

// A list acts on a row only as it listed it: changed since by another copy of the program, or
// deleted and made again under its code, the row is not deleted.
TEST(RegistroCarregado, FilhoMudaOsListados) {
    const QString pasta = qEnvironmentVariable("CAVORO_TESTE_PASTA_LISTA");
    if (pasta.isEmpty()) GTEST_SKIP() << "run by RegistroCarregado.AListDeletesARowOnlyAsItListedIt";
    definePastaPrograma(pasta);
    const QStringList codigos = qEnvironmentVariable("CAVORO_TESTE_CODIGOS").split(u',');
    for (size_t i = 0; i < editores().size(); ++i) {
        const Editor& ed = editores()[i];
        ed.abre(codigos[qsizetype(2 * i)])("da outra cópia");
        ed.apaga(codigos[qsizetype(2 * i + 1)]);
        recriaAMao(ed.arquivo(), codigos[qsizetype(2 * i)], codigos[qsizetype(2 * i + 1)]);
    }
}

TEST(RegistroCarregado, AListDeletesARowOnlyAsItListedIt) {
    test::Ambiente amb;
    QStringList codigos;
    std::vector<std::vector<Carimbo>> listas;
    for (const Editor& ed : editores()) {
        codigos << ed.novo("Cafe") << ed.novo("Pão");
        listas.push_back(ed.listados());
    }
    QProcess outra;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CAVORO_TESTE_PASTA_LISTA", amb.pasta());
    env.insert("CAVORO_TESTE_CODIGOS", codigos.join(u','));
    outra.setProcessEnvironment(env);
    outra.setProcessChannelMode(QProcess::ForwardedChannels);
    outra.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=RegistroCarregado.FilhoMudaOsListados"});
    ASSERT_TRUE(outra.waitForFinished(60000));
    ASSERT_EQ(outra.exitCode(), 0);
    for (size_t i = 0; i < editores().size(); ++i) {
        const Editor& ed = editores()[i];
        SCOPED_TRACE(ed.nome);
        for (const Carimbo& listado : listas[i]) {
            QString r;
            try {
                ed.apagaListado(listado);
            } catch (const RegistroMudou& e) {
                r = e.apagado ? "apagado" : "alterado";
            }
            EXPECT_FALSE(r.isEmpty()) << listado.chave().toStdString();
        }
        EXPECT_EQ(ed.texto(codigos.at(qsizetype(2 * i))), "da outra cópia");
        EXPECT_EQ(ed.texto(codigos.at(qsizetype(2 * i + 1))), "da outra cópia");
    }
}
