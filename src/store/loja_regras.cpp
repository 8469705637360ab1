#include "store/loja_regras.h"

#include "catalogue/arquivos.h"
#include "catalogue/estoque.h"
#include "common/db.h"
#include "common/ui/procedures.h"
#include "settings/configuracoes.h"

#include <QRegularExpression>
#include <QHash>
#include <algorithm>

namespace cavoro::loja {

using remoto::Conexao;
using remoto::ErroRemoto;
using remoto::Parametros;

namespace {

// Lost connection: up to the caller. An error that ended the step's transaction: the step stops.
// Any other refusal: counted and named.
struct Perdida {
    ErroRemoto erro;
};
struct Encerrada {
    ErroRemoto erro;
};

template <class F>
bool tenta(Resultado& r, const QString& oque, F&& f) {
    try {
        f();
        return true;
    } catch (const ErroRemoto& e) {
        if (e.conexaoPerdida) throw Perdida{e};
        if (e.encerraTransacao) throw Encerrada{e};
        r.falhas << oque + QStringLiteral(": ") + remoto::descreve(e);
        return false;
    }
}

// One record's writes (`oque` names it): whole or not at all (a savepoint within a step, a
// transaction of their own outside one); a refusal is named and the run goes on.
template <class F>
bool escreve(Conexao& c, Resultado& r, const QString& oque, F&& f) {
    return tenta(r, oque, [&] { c.escreveInteiro(f); });
}

// A run: the step in course, whose transaction an error may end, and whether the store's tables
// undo such a step (MyISAM tables keep what was written before the error).
struct Execucao {
    Conexao& c;
    Resultado r;
    QString etapa;  // "dos produtos" ... while a step's transaction is open
    bool transacional = true;

    template <class F>
    void etapaNumaTransacao(const QString& nome, F&& f) {
        etapa = nome;
        c.iniciaTransacao();
        f();
        c.confirma();
        etapa.clear();
    }
};

QString textoDesfeita(const Execucao& x, const ErroRemoto& e) {
    if (!x.transacional)
        return QStringLiteral("A gravação ") + x.etapa + QStringLiteral(
                   " parou (") + remoto::descreve(e) + QStringLiteral(
                   "). As tabelas da loja não guardam transações: o que foi gravado antes do erro permanece. "
                   "Repita a operação.");
    return QStringLiteral("A gravação ") + x.etapa + QStringLiteral(" foi desfeita (") + remoto::descreve(e) +
           QStringLiteral("): nada dela ficou gravado na loja. Repita a operação.");
}

// A run that rewrites the catalogue goes only in its turn on the store's database: while another
// copy runs one, it sends nothing and says so (`Resultado::outraCopia`).
enum class Run { Simples, DoCatalogo };

template <class F>
Resultado executaRun(Conexao& c, const QStringList& tabelas, Run tipo, F&& f) {
    Execucao x{c, {}, {}, true};
    try {
        std::optional<remoto::VezDeAtualizar> vez;
        if (tipo == Run::DoCatalogo) vez.emplace(c);
        x.transacional = tabelas.isEmpty() || c.transacionais(tabelas);
        f(x);
    } catch (const remoto::OutraCopiaAtualizando&) {
        x.r.outraCopia = true;
    } catch (const Perdida& p) {
        x.r.interrompido = true;
        x.r.erro = p.erro;
        if (!x.etapa.isEmpty()) x.r.desfeita = textoDesfeita(x, p.erro);
    } catch (const Encerrada& p) {
        x.r.desfeita = textoDesfeita(x, p.erro);
    } catch (const ErroRemoto& e) {  // the transaction's own begin or commit, the tables' check
        if (e.conexaoPerdida) {
            x.r.interrompido = true;
            x.r.erro = e;
            if (!x.etapa.isEmpty()) x.r.desfeita = textoDesfeita(x, e);
        } else if (!x.etapa.isEmpty()) {
            x.r.desfeita = textoDesfeita(x, e);
        } else {
            x.r.falhas << QStringLiteral("Transação: ") + e.mensagem;
        }
    }
    return x.r;
}

// The id of the first row of a look-up, or nullopt when none; throws when the look-up fails.
std::optional<QString> id(Conexao& c, const QString& sql, const QString& valor, const QString& coluna) {
    auto l = c.primeira(sql, {valor});
    if (!l) return std::nullopt;
    return l->texto(coluna);
}

const QString kSelCategoria = QStringLiteral("SELECT categoria_id FROM categoria WHERE categoria_title = ? LIMIT 1");
const QString kSelSub = QStringLiteral("SELECT sub_id FROM sub WHERE sub_title = ? LIMIT 1");
// Look-ups over many products go in parts, each part one statement over a derived table `t` of
// (i, n) rows (a product's place in the grid and a text): two placeholders a row, so a statement
// stays under the server's 65,535 placeholders, and a multiple of 64 rows, so a connection keeps
// few forms of the statement.
constexpr size_t kLinhasPorComando = 32640;
using Pares = std::vector<std::pair<size_t, QString>>;

// The derived table of the pairs [ini, fim) and its parameters, padded with NULL rows.
QString tabelaDe(const Pares& pares, size_t ini, size_t fim, Parametros& v) {
    const size_t linhas = (fim - ini + 63) / 64 * 64;
    QString t = QStringLiteral("(");
    v.reserve(qsizetype(linhas * 2));
    for (size_t k = 0; k < linhas; ++k) {
        t += k ? QStringLiteral(" UNION ALL SELECT ?, ?") : QStringLiteral("SELECT ? AS i, ? AS n");
        if (ini + k < fim) v << QString::number(pares[ini + k].first) << pares[ini + k].second;
        else v << QVariant() << QVariant();
    }
    return t + QStringLiteral(") t");
}

// Runs a look-up part by part: `sql` makes the statement around the derived table's text, `linha`
// takes each row. A part the server refuses names each of its products (`nome`) and marks them in
// `falhou`; a lost connection or an ended transaction stops the run as `tenta` does.
void consultaEmPartes(Conexao& c, Resultado& r, const Pares& pares, std::vector<bool>& falhou,
                      const std::function<QString(size_t)>& nome, const std::function<QString(const QString&)>& sql,
                      const std::function<void(const remoto::Linha&)>& linha) {
    for (size_t ini = 0; ini < pares.size(); ini += kLinhasPorComando) {
        const size_t fim = std::min(pares.size(), ini + kLinhasPorComando);
        Parametros v;
        const QString texto = sql(tabelaDe(pares, ini, fim, v));
        std::vector<remoto::Linha> linhas;
        try {
            linhas = c.consulta(texto, v);
        } catch (const ErroRemoto& e) {
            if (e.conexaoPerdida) throw Perdida{e};
            if (e.encerraTransacao) throw Encerrada{e};
            for (size_t k = ini; k < fim; ++k) {
                falhou[pares[k].first] = true;
                r.falhas << nome(pares[k].first) + QStringLiteral(": ") + remoto::descreve(e);
            }
            continue;
        }
        for (const auto& l : linhas) linha(l);
    }
}

// The grid position a look-up row carries in its column `i`; none when it is not one of `n`.
std::optional<size_t> posicao(const remoto::Linha& l, size_t n) {
    bool ok = false;
    const qulonglong i = l.texto(QStringLiteral("i")).toULongLong(&ok);
    if (!ok || i >= n) return std::nullopt;
    return size_t(i);
}

// The upload's status for the user.
QString motivoEnvio(const QString& status) {
    if (status == u"File not found") return QStringLiteral("o arquivo não está na pasta fotos");
    if (status == u"Invalid file type") return QStringLiteral("o arquivo não é uma imagem que a loja aceita");
    // A reply of the store's server: its status line is the server's own (English) text, so it
    // follows a sentence that says what happened.
    static const QRegularExpression resposta(QStringLiteral("^.* \\([1-5][0-9][0-9]\\)$"));
    if (resposta.match(status).hasMatch()) return QStringLiteral("a loja não aceitou a foto (resposta %1)").arg(status);
    return status;
}

QString nomeProduto(const LinhaProduto& p) { return QStringLiteral("Produto \"") + remoto::nomeCurto(p.produto) + u'"'; }

// Fills an id column of the product rows by one look-up per distinct name.
void idsPorNome(Conexao& c, Resultado& r, std::vector<LinhaProduto>& ps, QString LinhaProduto::*nome,
                QString LinhaProduto::*destino, const QString& sql, const QString& coluna, const QString& oque) {
    QHash<QString, std::optional<QString>> vistos;
    for (auto& p : ps) {
        if (p.conflito) continue;
        const QString n = p.*nome;
        if (!vistos.contains(n)) {
            std::optional<QString> achado;
            if (!tenta(r, oque + QStringLiteral(" \"") + n + u'"', [&] { achado = id(c, sql, n, coluna); }))
                continue;  // a failed look-up leaves the cell as it was
            vistos.insert(n, achado);
        }
        if (const auto& a = vistos.value(n)) p.*destino = *a;
    }
}

// The item ids by title, as the title column compares them. A product whose look-up failed is
// marked in `falhou`: it is neither inserted nor updated (a failed look-up is never taken for a
// missing item). Products marked in `sabidos` already hold the id of the item just written and are
// not looked up again. A product the store lacks keeps the id it held.
void idsDosItens(Conexao& c, Resultado& r, const remoto::Colunas& item, std::vector<LinhaProduto>& ps,
                 std::vector<bool>& falhou, const std::vector<bool>* sabidos = nullptr) {
    falhou.assign(ps.size(), false);
    Pares pares;
    for (size_t i = 0; i < ps.size(); ++i) {
        const auto& p = ps[i];
        if (p.conflito || p.incompleto || (sabidos && (*sabidos)[i])) continue;
        pares.push_back({i, p.produto});
    }
    consultaEmPartes(
        c, r, pares, falhou, [&](size_t i) { return nomeProduto(ps[i]); },
        [&](const QString& t) {
            return QStringLiteral("SELECT t.i AS i, (SELECT item_id FROM item WHERE item_title = ") +
                   item.comparadoComo(QStringLiteral("item_title"), QStringLiteral("t.n")) +
                   QStringLiteral(" LIMIT 1) AS item_id FROM ") + t + QStringLiteral(" WHERE t.n IS NOT NULL");
        },
        [&](const remoto::Linha& l) {
            if (const auto i = posicao(l, ps.size()); i && !l.nulo(QStringLiteral("item_id")))
                ps[*i].itemId = l.texto(QStringLiteral("item_id"));
        });
}

// The item row's 21 columns in the order of kColunasItem.
const QStringList kNomesItem{
    QStringLiteral("item_title"), QStringLiteral("item_categoria"), QStringLiteral("item_keywords"),
    QStringLiteral("item_url"), QStringLiteral("item_desc"), QStringLiteral("item_sub"), QStringLiteral("item_show"),
    QStringLiteral("item_oferta"), QStringLiteral("item_views"), QStringLiteral("item_largura"),
    QStringLiteral("item_altura"), QStringLiteral("item_comprimento"), QStringLiteral("item_peso"),
    QStringLiteral("item_parc"), QStringLiteral("item_desconto"), QStringLiteral("item_calcula_frete"),
    QStringLiteral("item_slide"), QStringLiteral("item_zoom"), QStringLiteral("item_destaque"),
    QStringLiteral("item_estoque"), QStringLiteral("item_preco")};

// A value as a number: a screen amount ("2,5", "1.234,50") or a point text ("0.5", an id). None
// for an empty cell, which a number column refuses rather than taking it for zero, and for a
// text that is no number the program can hold (the column then takes the text as it is).
std::optional<Money> numeroDe(const QString& t, bool daTela) {
    if (t.trimmed().isEmpty()) return std::nullopt;
    try {
        return daTela ? Money::parse(t) : Money::parsePoint(t);
    } catch (const ValorForaDoLimite&) {
        return std::nullopt;
    }
}

// The item row's values, each in the form of its column in the store: a text column takes the
// text the screen sends (the stock as shown, "2,5"), a number column the number in point form
// with its own decimals.
Parametros valoresItem(const LinhaProduto& p, const remoto::Colunas& cols) {
    const QString textos[] = {p.produto, p.categoriaId, p.produto, urlItem(p.produto),
                              QStringLiteral("<p><b>") + p.produto + QStringLiteral("</b></p>"), p.subId,
                              QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("12"),
                              QStringLiteral("4"), QStringLiteral("16"), QStringLiteral("0.5"), QStringLiteral("1"),
                              QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("1"),
                              QStringLiteral("1"), p.estoque, formaPonto(p.valor)};
    Parametros v;
    for (int i = 0; i < kNomesItem.size(); ++i) {
        const bool daTela = i == 19 || i == 20;  // the stock and the price as the grid shows them
        v << cols.valor(kNomesItem[i], textos[i], numeroDe(daTela ? (i == 19 ? p.estoque : p.valor) : textos[i], daTela));
    }
    return v;
}

// A value of the item row that the product lacks, as the user knows it: the product editor's
// caption and, for an id, the name whose id the store does not have.
QString falta(const QString& legenda, const QString& nomeLocal, bool ehId) {
    if (ehId && !nomeLocal.trimmed().isEmpty())
        return QStringLiteral("%1 \"%2\" não está na loja").arg(legenda, remoto::nomeCurto(nomeLocal));
    return QStringLiteral("sem \"%1\"").arg(legenda);
}

// Marks the products that lack a value their item row requires (an empty category id,
// subcategory id or second price where the store's column is a number that takes no NULL) and
// names each with what it lacks, before anything of it is sent: such a column refuses the empty
// text, and the server would say so in its own words on every run.
void marcaIncompletos(const remoto::Colunas& cols, std::vector<LinhaProduto>& ps, Resultado& r) {
    for (auto& p : ps) {
        if (p.conflito) continue;
        QStringList faltas;
        if (cols.recusaVazio(QStringLiteral("item_categoria")) && p.categoriaId.trimmed().isEmpty())
            faltas << falta(QStringLiteral("Categoria"), p.categoria, true);
        if (cols.recusaVazio(QStringLiteral("item_sub")) && p.subId.trimmed().isEmpty())
            faltas << falta(QStringLiteral("Sub categoria"), p.sub, true);
        if (cols.recusaVazio(QStringLiteral("item_preco")) && p.valor.trimmed().isEmpty())
            faltas << falta(QStringLiteral("Valor de Venda 2"), {}, false);
        p.incompleto = !faltas.isEmpty();
        if (p.incompleto)
            r.falhas << nomeProduto(p) + QStringLiteral(": ") + faltas.join(QStringLiteral(", ")) +
                            QStringLiteral(". A loja exige estes valores; o produto não foi enviado.");
    }
}

const QString kColunasItem = QStringLiteral(
    "item_title = ?, item_categoria = ?, item_keywords = ?, item_url = ?, item_desc = ?, item_sub = ?, "
    "item_show = ?, item_oferta = ?, item_views = ?, item_largura = ?, item_altura = ?, item_comprimento = ?, "
    "item_peso = ?, item_parc = ?, item_desconto = ?, item_calcula_frete = ?, item_slide = ?, item_zoom = ?, "
    "item_destaque = ?, item_estoque = ?, item_preco = ?");

// Steps 2 to 5 of the publish and of the sync: ids, then the items (inserted only when `insere`).
// `escritos`, when given, marks the products whose item was written under an id they now hold: an
// existing item updated under its id, a new one with the id the server gave its insert.
// `colunas` receives the item's columns (their forms, the titles' comparison).
void escreveItens(Execucao& x, Listas& l, bool insere, remoto::Colunas& colunas, std::vector<bool>* escritos = nullptr) {
    Conexao& c = x.c;
    Resultado& r = x.r;
    if (escritos) escritos->assign(l.produtos.size(), false);
    // The item's columns and the names the store takes for one: without them no item is written.
    if (!tenta(r, QStringLiteral("Produtos"), [&] {
            colunas = remoto::Colunas::de(c, QStringLiteral("item"));
            marcaConflitos(c, colunas, l.produtos, r);
        }))
        return;
    publicaCategorias(c, l, r);
    idsPorNome(c, r, l.produtos, &LinhaProduto::categoria, &LinhaProduto::categoriaId, kSelCategoria,
               QStringLiteral("categoria_id"), QStringLiteral("Categoria"));
    idsPorNome(c, r, l.produtos, &LinhaProduto::sub, &LinhaProduto::subId, kSelSub, QStringLiteral("sub_id"),
               QStringLiteral("Subcategoria"));
    marcaIncompletos(colunas, l.produtos, r);
    std::vector<bool> falhou;
    idsDosItens(c, r, colunas, l.produtos, falhou);

    x.etapaNumaTransacao(QStringLiteral("dos produtos"), [&] {
        for (size_t i = 0; i < l.produtos.size(); ++i) {
            auto& p = l.produtos[i];
            if (p.conflito || p.incompleto || falhou[i]) continue;  // already named
            const QString oque = nomeProduto(p);
            bool existe = false;
            if (!tenta(r, oque, [&] {
                    existe = !p.itemId.isEmpty() &&
                             c.primeira(QStringLiteral("SELECT item_id FROM item WHERE item_id = ?"), {p.itemId}).has_value();
                }))
                continue;  // not known whether it exists: neither insert nor update
            if (existe) {
                Parametros v = valoresItem(p, colunas);
                v << p.itemId;
                const bool foi = escreve(c, r, oque, [&] {
                    if (c.executa(QStringLiteral("UPDATE item SET ") + kColunasItem + QStringLiteral(" WHERE item_id = ?"), v) == 0)
                        throw ErroRemoto(QStringLiteral("nenhuma linha do item foi alterada"), 0, false);
                });
                if (escritos) (*escritos)[i] = foi;
            } else if (insere) {
                quint64 novo = 0;
                const bool foi = escreve(c, r, oque, [&] {
                    c.executa(QStringLiteral("INSERT INTO item SET ") + kColunasItem, valoresItem(p, colunas));
                    novo = c.ultimoId();
                });
                // A table whose id the server does not number gives none: the id is looked up.
                if (foi && novo && escritos) {
                    p.itemId = QString::number(novo);
                    (*escritos)[i] = true;
                }
            }
        }
    });
}

const QStringList kTabelasCatalogo{QStringLiteral("categoria"), QStringLiteral("sub"), QStringLiteral("item"),
                                   QStringLiteral("foto")};

}  // namespace

QString titulo(const QString& nome) { return nome.toLower(); }
QString urlCategoria(const QString& nome) { return tiraacento(nome.toLower()); }
QString urlItem(const QString& nome) { return urlCategoria(nome).replace(u' ', u'-'); }

std::optional<Money> numeroDaTela(const QString& valor) { return numeroDe(valor, true); }

QString formaPonto(const QString& valor) {
    QString v = valor;
    v.remove(u'.');
    v.replace(u',', u'.');
    return v;
}

Listas carregaListas(bool leHost) {
    Listas l;
    if (leHost) l.hostUpload = leEmpresa()[QStringLiteral("x26")];
    {
        Db db = Db::open(arq::cavoro22());
        for (const Row& row : db.query(QStringLiteral("SELECT * FROM cada ORDER BY a1 COLLATE TEXTO")))
            l.subcategorias.push_back({row.text(QStringLiteral("a2")), row.text(QStringLiteral("a1")), {}});
    }
    {
        Db db = Db::open(arq::cavoro21());
        for (const Row& row : db.query(QStringLiteral("SELECT * FROM cada ORDER BY a1 COLLATE TEXTO")))
            l.categorias << row.text(QStringLiteral("a1"));
    }
    Db db = Db::open(arq::cavoro6());
    QStringList codigos;
    // The flag is compared exactly: "sim" or "SIM" is not listed.
    for (const Row& row : db.query(QStringLiteral("SELECT * FROM cada ORDER BY A1_k"))) {
        if (row.text(QStringLiteral("A7")) != u"Sim") continue;
        LinhaProduto p;
        p.categoria = row.text(QStringLiteral("A5"));
        p.sub = row.text(QStringLiteral("A6"));
        p.produto = row.text(QStringLiteral("A3"));
        const QString preco = row.text(QStringLiteral("A13"));
        p.valor = preco.isEmpty() ? QString() : Money::fromText(preco).format();
        p.foto = row.text(QStringLiteral("f1"));
        p.itemId = row.text(QStringLiteral("cd"));  // the code until the stock is written below
        codigos << p.itemId;
        l.produtos.push_back(p);
    }
    const auto termos = termosEstoqueDe(codigos, FormaEstoque::MovimentosEVendas);
    for (auto& p : l.produtos) {
        p.estoque = textoQuantidade(termos.value(p.itemId).atual(FormaEstoque::MovimentosEVendas));
        p.itemId.clear();
    }
    return l;
}

void publicaCategorias(Conexao& c, Listas& l, Resultado& r) {
    for (const QString& cat : l.categorias) {
        const QString url = urlCategoria(cat);
        std::optional<QString> achado;
        if (!tenta(r, QStringLiteral("Categoria \"") + cat + u'"', [&] {
                achado = id(c, kSelCategoria, url, QStringLiteral("categoria_id"));
            }))
            continue;  // never insert on a failed look-up
        if (!achado)
            escreve(c, r, QStringLiteral("Categoria \"") + cat + u'"', [&] {
                c.executa(QStringLiteral("INSERT INTO categoria SET categoria_title = ?, categoria_url = ?"),
                          {titulo(cat), url});
            });
    }
    QHash<QString, std::optional<QString>> ids;
    for (auto& s : l.subcategorias) {
        if (!ids.contains(s.categoria)) {
            std::optional<QString> achado;
            if (!tenta(r, QStringLiteral("Categoria \"") + s.categoria + u'"', [&] {
                    achado = id(c, kSelCategoria, s.categoria, QStringLiteral("categoria_id"));
                }))
                continue;
            ids.insert(s.categoria, achado);
        }
        if (const auto& a = ids.value(s.categoria)) s.categoriaId = *a;
    }
    // The form of `sub_categoria`: a subcategory whose category the store lacks goes with NULL
    // where that number column takes NULL, and is named where it takes none.
    remoto::Colunas colunasSub;
    if (!l.subcategorias.empty())
        tenta(r, QStringLiteral("Subcategorias"), [&] { colunasSub = remoto::Colunas::de(c, QStringLiteral("sub")); });
    for (const auto& s : l.subcategorias) {
        const QString oque = QStringLiteral("Subcategoria \"") + s.sub + u'"';
        std::optional<QString> achado;
        if (!tenta(r, oque, [&] { achado = id(c, kSelSub, titulo(s.sub), QStringLiteral("sub_id")); })) continue;
        if (achado) continue;
        if (s.categoriaId.trimmed().isEmpty() && colunasSub.recusaVazio(QStringLiteral("sub_categoria"))) {
            r.falhas << oque + QStringLiteral(": ") + falta(QStringLiteral("Categoria"), s.categoria, true) +
                            QStringLiteral(". A loja exige a categoria da subcategoria; a subcategoria não foi enviada.");
            continue;
        }
        escreve(c, r, oque, [&] {
            c.executa(QStringLiteral("INSERT INTO sub SET sub_title = ?, sub_url = ?, sub_categoria = ?"),
                      {titulo(s.sub), urlCategoria(s.sub),
                       colunasSub.valor(QStringLiteral("sub_categoria"), s.categoriaId, numeroDe(s.categoriaId, false))});
        });
    }
}

namespace {

// The groups (grid positions) of the pairs [ini, fim) whose names the server takes for one title:
// one statement, grouped by the comparison of `item_title`.
std::vector<std::vector<size_t>> gruposDe(Conexao& c, const remoto::Colunas& item, const Pares& pares, size_t ini,
                                          size_t fim, size_t n) {
    Parametros v;
    const QString sql = QStringLiteral("SELECT GROUP_CONCAT(t.i) AS membros FROM ") + tabelaDe(pares, ini, fim, v) +
                        QStringLiteral(" WHERE t.n IS NOT NULL GROUP BY ") +
                        item.comparadoComo(QStringLiteral("item_title"), QStringLiteral("t.n")) +
                        QStringLiteral(" HAVING COUNT(*) > 1");
    std::vector<std::vector<size_t>> grupos;
    for (const auto& l : c.consulta(sql, v)) {
        std::vector<size_t> g;
        for (const QString& m : l.texto(QStringLiteral("membros")).split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const qulonglong i = m.toULongLong(&ok);
            if (ok && i < n) g.push_back(size_t(i));
        }
        if (g.size() > 1) grupos.push_back(std::move(g));
    }
    return grupos;
}

}  // namespace

void marcaConflitos(Conexao& c, const remoto::Colunas& item, std::vector<LinhaProduto>& ps, Resultado& r) {
    if (ps.empty()) return;
    // Names that compare equal are one class; a pair found in any statement joins the classes.
    std::vector<size_t> raiz(ps.size());
    for (size_t i = 0; i < ps.size(); ++i) raiz[i] = i;
    const auto acha = [&](size_t i) {
        while (raiz[i] != i) i = raiz[i] = raiz[raiz[i]];
        return i;
    };
    const auto junta = [&](const std::vector<std::vector<size_t>>& grupos) {
        for (const auto& g : grupos)
            for (size_t k = 1; k < g.size(); ++k) {
                const size_t a = acha(g[0]), b = acha(g[k]);
                if (a != b) raiz[std::max(a, b)] = std::min(a, b);
            }
    };
    Pares todos(ps.size());
    for (size_t i = 0; i < ps.size(); ++i) todos[i] = {i, ps[i].produto};
    if (ps.size() <= kLinhasPorComando) {
        junta(gruposDe(c, item, todos, 0, todos.size(), ps.size()));
    } else {
        // Too many names for one statement: parts of half a statement, each pair of parts in one,
        // so every two names meet in some statement (the server alone knows its comparison).
        const size_t parte = kLinhasPorComando / 2;
        const size_t partes = (ps.size() + parte - 1) / parte;
        const auto fatia = [&](size_t k) {
            return Pares(todos.begin() + qsizetype(k * parte), todos.begin() + qsizetype(std::min(ps.size(), (k + 1) * parte)));
        };
        for (size_t a = 0; a < partes; ++a)
            for (size_t b = a + 1; b < partes; ++b) {
                Pares dois = fatia(a);
                const Pares outra = fatia(b);
                dois.insert(dois.end(), outra.begin(), outra.end());
                junta(gruposDe(c, item, dois, 0, dois.size(), ps.size()));
            }
    }
    std::vector<std::vector<size_t>> grupos;  // in grid order: by the first member
    std::vector<qsizetype> grupoDe(ps.size(), -1);
    for (size_t i = 0; i < ps.size(); ++i) {
        const size_t k = acha(i);
        if (grupoDe[k] < 0) {
            grupoDe[k] = qsizetype(grupos.size());
            grupos.push_back({});
        }
        grupos[size_t(grupoDe[k])].push_back(i);
    }
    for (const auto& g : grupos) {
        if (g.size() < 2) continue;
        QStringList nomes;
        for (size_t i : g) {
            ps[i].conflito = true;
            ps[i].itemId.clear();
            nomes << u'"' + remoto::nomeCurto(ps[i].produto) + u'"';
        }
        r.falhas << QStringLiteral("Produtos ") + nomes.join(QStringLiteral(", ")) +
                        QStringLiteral(": a loja não distingue estes nomes (maiúsculas, acentos); nenhum deles foi "
                                       "enviado. Dê a cada um um nome diferente.");
    }
}

Resultado publica(Conexao& c, Listas& l, bool reenviaFotos, const EnviaFotoFn& envia) {
    return executaRun(c, kTabelasCatalogo, Run::DoCatalogo, [&](Execucao& x) {
        Resultado& r = x.r;
        std::vector<bool> escritos;
        remoto::Colunas colunas;
        escreveItens(x, l, true, colunas, &escritos);
        // The ids of the items written without one known (an updated item keeps the id it was
        // updated under, a new one the id its insert got: one round trip each to the store's
        // server less).
        std::vector<bool> falhou;
        idsDosItens(c, r, colunas, l.produtos, falhou, &escritos);

        // Photos: the rows as the store has them, then the uploads they call for, then the rows.
        // A photo's name reaches its row only after its upload went; a new row whose upload
        // failed holds "semfoto.jpg" meanwhile, so the next run sees the difference and sends
        // the file again.
        struct Foto {
            size_t i = 0;
            bool temLinha = false;
            QString nome;     // what the row should say
            bool enviar = false;
            bool enviada = false;
        };
        // The photo rows of the items, in parts: whether the item has one, and the first one's name.
        Pares pares;
        for (size_t i = 0; i < l.produtos.size(); ++i) {
            const auto& p = l.produtos[i];
            if (p.conflito || p.incompleto || falhou[i] || p.itemId.isEmpty()) continue;  // already named
            pares.push_back({i, p.itemId});
        }
        struct LinhaFoto {
            bool tem = false;
            std::optional<QString> url;
        };
        std::vector<LinhaFoto> linhas(l.produtos.size());
        std::vector<bool> semLeitura(l.produtos.size(), false);
        remoto::Colunas colunasFoto;
        if (!pares.empty() &&
            !tenta(r, QStringLiteral("Fotos"), [&] { colunasFoto = remoto::Colunas::de(c, QStringLiteral("foto")); }))
            pares.clear();  // the rows cannot be read as the store compares them: no photo written
        const QString daFoto = QStringLiteral("FROM foto WHERE foto_item = ") +
                               colunasFoto.comparadoComo(QStringLiteral("foto_item"), QStringLiteral("t.n"));
        consultaEmPartes(
            c, r, pares, semLeitura, [&](size_t i) { return QStringLiteral("Foto de \"") + l.produtos[i].produto + u'"'; },
            [&](const QString& t) {
                return QStringLiteral("SELECT t.i AS i, EXISTS(SELECT 1 ") + daFoto + QStringLiteral(") AS tem, (SELECT foto_url ") +
                       daFoto + QStringLiteral(" LIMIT 1) AS foto_url FROM ") + t + QStringLiteral(" WHERE t.n IS NOT NULL");
            },
            [&](const remoto::Linha& k) {
                const auto i = posicao(k, l.produtos.size());
                if (!i) return;
                linhas[*i].tem = k.texto(QStringLiteral("tem")) == u"1";
                if (!k.nulo(QStringLiteral("foto_url"))) linhas[*i].url = k.texto(QStringLiteral("foto_url"));
            });
        std::vector<Foto> fotos;
        for (const auto& [i, item] : pares) {
            if (semLeitura[i]) continue;
            const auto& p = l.produtos[i];
            Foto f;
            f.i = i;
            f.nome = p.foto.isEmpty() ? QStringLiteral("semfoto.jpg") : p.foto;
            f.temLinha = linhas[i].tem;
            const bool outra = !f.temLinha || !linhas[i].url || *linhas[i].url != f.nome;
            f.enviar = !p.foto.isEmpty() && (outra || reenviaFotos);
            fotos.push_back(f);
        }
        for (Foto& f : fotos) {
            if (!f.enviar) continue;
            const QString& arquivo = l.produtos[f.i].foto;
            const QString erro = envia ? envia(arquivo) : QStringLiteral("sem envio");
            f.enviada = erro.isEmpty();
            if (f.enviada) ++r.enviadas;
            else r.falhas << QStringLiteral("Envio da foto \"") + arquivo + QStringLiteral("\": ") + motivoEnvio(erro);
        }
        x.etapaNumaTransacao(QStringLiteral("das fotos"), [&] {
            for (const Foto& f : fotos) {
                const auto& p = l.produtos[f.i];
                const QString oque = QStringLiteral("Foto de \"") + p.produto + u'"';
                if (f.enviar && !f.enviada) {
                    if (f.temLinha) continue;  // keeps its old name: sent again next run
                    escreve(c, r, oque, [&] {
                        c.executa(QStringLiteral("INSERT INTO foto SET foto_url = ?, foto_item = ?"),
                                  {QStringLiteral("semfoto.jpg"), p.itemId});
                    });
                } else if (!f.temLinha) {
                    escreve(c, r, oque, [&] {
                        c.executa(QStringLiteral("INSERT INTO foto SET foto_url = ?, foto_item = ?"), {f.nome, p.itemId});
                    });
                } else {
                    escreve(c, r, oque, [&] {
                        if (c.executa(QStringLiteral("UPDATE foto SET foto_url = ? WHERE foto_item = ?"), {f.nome, p.itemId}) == 0)
                            throw ErroRemoto(QStringLiteral("nenhuma linha da foto foi alterada"), 0, false);
                    });
                }
            }
        });
    });
}

Resultado sincroniza(Conexao& c, Listas& l) {
    return executaRun(c, kTabelasCatalogo, Run::DoCatalogo, [&](Execucao& x) {
        remoto::Colunas colunas;
        escreveItens(x, l, false, colunas);
    });
}

Resultado limpaLoja(Conexao& c) {
    return executaRun(c, kTabelasCatalogo, Run::DoCatalogo, [&](Execucao& x) {
        x.etapaNumaTransacao(QStringLiteral("da limpeza da loja"), [&] {
            for (const char* t : {"sub", "categoria", "item", "foto"})
                escreve(c, x.r, QStringLiteral("Tabela ") + QLatin1String(t),
                      [&] { c.executa(QStringLiteral("DELETE FROM ") + QLatin1String(t)); });
        });
    });
}

DadosSite leDadosSite() {
    const Registro e = leEmpresa();
    auto s = [&](int i) { return e[QStringLiteral("S%1").arg(i)]; };
    return {s(1), s(2), s(3), s(4), s(5), s(6), s(7), s(8), s(9), s(10), s(11)};
}

void gravaDadosSiteLocal(const DadosSite& d) {
    const QString v[] = {d.A1, d.a2, d.A3, d.A4, d.A5, d.A6, d.a7, d.A8, d.A9, d.A10, d.A11};
    Fields f;
    for (int i = 0; i < 11; ++i) f.push_back({QStringLiteral("S%1").arg(i + 1), v[i]});
    if (!gravaEmpresa(f)) throw DbError(QStringLiteral("O registro de configurações da empresa não existe."));
}

Resultado gravaDadosSiteRemoto(Conexao& c, const DadosSite& d) {
    return executaRun(c, {}, Run::Simples, [&](Execucao& x) {
        // In a transaction of its own: a write the server takes only with warnings is undone, so
        // the failure the user is told leaves the store's row as it was.
        escreve(c, x.r, QStringLiteral("Dados do site"), [&] {
            const quint64 n = c.executa(
                QStringLiteral("UPDATE config SET config_site_title = ?, config_site_description = ?, "
                               "config_site_fone1 = ?, config_site_fone2 = ?, config_site_email = ?, config_site_rua = ?, "
                               "config_site_num = ?, config_site_bairro = ?, config_site_cidade = ?, config_site_uf = ?, "
                               "config_site_cep = ? WHERE config_id = ?"),
                {d.A1, d.a2, d.A3, d.A4, d.A11, d.A5, d.A6, d.a7, d.A8, d.A9, d.A10, QStringLiteral("1")});
            if (n == 0) throw ErroRemoto(QStringLiteral("a loja não tem a linha de configuração 1"), 0, false);
        });
    });
}

std::vector<PedidoLoja> listaPedidos(Conexao& c) {
    std::vector<PedidoLoja> ps;
    // The customers' names come in the same read: one statement, no look-up per order. A store
    // whose `cliente` lacks the name column (or the table) lists the ids, as for an unknown customer.
    std::vector<remoto::Linha> linhas;
    try {
        linhas = c.consulta(QStringLiteral(
        "SELECT p.pedido_id, p.pedido_data, p.pedido_cliente, p.pedido_total_produto, "
        "(SELECT cl.cliente_nome FROM cliente cl WHERE cl.cliente_id = p.pedido_cliente LIMIT 1) AS nome_cliente, "
        "EXISTS(SELECT 1 FROM cliente cl WHERE cl.cliente_id = p.pedido_cliente) AS tem_cliente "
        "FROM pedido p ORDER BY p.pedido_id DESC"));
    } catch (const ErroRemoto& e) {
        constexpr unsigned kColunaDesconhecida = 1054, kTabelaDesconhecida = 1146;
        if (e.conexaoPerdida || (e.codigo != kColunaDesconhecida && e.codigo != kTabelaDesconhecida)) throw;
        linhas = c.consulta(QStringLiteral("SELECT p.pedido_id, p.pedido_data, p.pedido_cliente, p.pedido_total_produto "
                                           "FROM pedido p ORDER BY p.pedido_id DESC"));
    }
    for (const auto& l : linhas) {
        PedidoLoja p;
        const QDateTime d = l.dataHora(QStringLiteral("pedido_data"));
        p.data = d.isValid() ? d.date().toString(QStringLiteral("dd/MM/yyyy")) : l.texto(QStringLiteral("pedido_data"));
        p.cliente = l.texto(QStringLiteral("tem_cliente")) == u"1" ? l.texto(QStringLiteral("nome_cliente"))
                                                                  : l.texto(QStringLiteral("pedido_cliente"));
        const auto v = l.numero(QStringLiteral("pedido_total_produto"));
        p.valor = v ? v->format() : QString();
        p.pedido = l.texto(QStringLiteral("pedido_id"));
        ps.push_back(p);
    }
    return ps;
}

quint64 apagaPedidos(Conexao& c, const QStringList& ids) {
    quint64 n = 0;
    c.iniciaTransacao();
    try {
        for (const QString& id : ids) n += c.executa(QStringLiteral("DELETE FROM pedido WHERE pedido_id = ?"), {id});
        c.confirma();
    } catch (...) {
        c.desfaz();
        throw;
    }
    return n;
}

QString mensagemFalhas(const QString& inicio, const Resultado& r) {
    QString m = r.desfeita;
    if (r.falhas.isEmpty()) return m.isEmpty() ? inicio + u'.' : m;
    if (!m.isEmpty()) m += QStringLiteral("\n\n");
    m += inicio + QStringLiteral(" com %1 falha(s):").arg(r.falhas.size());
    const int mostra = std::min<int>(int(r.falhas.size()), 15);
    for (int i = 0; i < mostra; ++i) m += u'\n' + r.falhas[i];
    if (r.falhas.size() > mostra) m += QStringLiteral("\n... e mais %1.").arg(r.falhas.size() - mostra);
    return m;
}

}  // namespace cavoro::loja
