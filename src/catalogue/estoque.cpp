#include "catalogue/estoque.h"

#include "catalogue/arquivos.h"
#include "common/db.h"
#include "orders/arquivos.h"
#include "sales/arquivos.h"
#include "service_orders/arquivos.h"
#include "stock/arquivos.h"

#include <QMutex>
#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace cavoro {
namespace {

bool usaOrdensServico(FormaEstoque f) { return f == FormaEstoque::Completa; }
bool usaPedidos(FormaEstoque f) { return f != FormaEstoque::MovimentosEVendas; }

// One term: its file, the summed column, the code column and a further filter. The filters put
// the constant columns first so that one index (filter columns, code, quantity) serves both the
// product's own sum and the grouped sums of a whole list.
struct Termo {
    const FileLayout& (*arquivo)();
    const char* quantidade;
    const char* codigo;
    const char* filtro;  // "" for none
    // The same filter for one product's sum: "+" keeps the planner on the code index whatever
    // other indexes the owner declares (an index on the status alone would read half the file).
    const char* filtroUnico;
    const char* colunasFiltro;  // the columns the filter compares, comma-separated
    Money TermosEstoque::*destino;
    // The sum the file keeps of the term per product code (its triggers follow every write):
    // every product's term without reading the file's history.
    const char* soma;
};

const Termo kVendas{&arq::cavoro13, "quantidade", "codigo", "", "", "", &TermosEstoque::vendas, "porCodigo"};
// Only product lines of closed service orders: a service line may carry the bare code of a product.
const Termo kOrdensServico{&arq::cavoro14, "qtda", "codigo", "s23 = 'Fechada' AND tp = 'P'",
                           "+s23 = 'Fechada' AND +tp = 'P'", "s23,tp", &TermosEstoque::ordensServico, "porCodigo"};
const Termo kPedidos{&arq::cavoro74, "A1", "A3", "", "", "", &TermosEstoque::pedidos, "porCodigo"};
const Termo kEntradas{&arq::cavoro17, "qtda", "codigo", "operacao = 'Entrada'", "+operacao = 'Entrada'", "operacao",
                      &TermosEstoque::entradas, "entradas"};
const Termo kSaidas{&arq::cavoro17, "qtda", "codigo", "operacao = 'Saída'", "+operacao = 'Saída'", "operacao",
                    &TermosEstoque::saidas, "saidas"};

std::vector<const Termo*> termosDa(FormaEstoque forma) {
    std::vector<const Termo*> t{&kVendas};
    if (usaOrdensServico(forma)) t.push_back(&kOrdensServico);
    if (usaPedidos(forma)) t.push_back(&kPedidos);
    t.push_back(&kEntradas);
    t.push_back(&kSaidas);
    return t;
}

QString onde(const Termo& t, const QString& condicaoCodigo, bool unico = false) {
    QStringList partes;
    if (*t.filtro) partes << QString::fromUtf8(unico ? t.filtroUnico : t.filtro);
    if (!condicaoCodigo.isEmpty()) partes << condicaoCodigo;
    return partes.isEmpty() ? QString() : QStringLiteral(" WHERE ") + partes.join(QStringLiteral(" AND "));
}

using Somas = std::vector<std::pair<QString, Money>>;

// The sums of one term grouped by code, over the codes of `condicaoCodigo` ("" = every code).
// With `varredura`, the file is read in row order (a slice of rows) and grouped apart: the way
// when no index holds the filter, the code and the quantity together.
Somas somasAgrupadas(const Termo& t, const QString& condicaoCodigo, const Params& params, bool porCodigo = false,
                     bool varredura = false) {
    Db db = Db::open(t.arquivo());
    Somas out;
    const QString cod = QString::fromUtf8(t.codigo);
    if (varredura) {
        db.forEach(QStringLiteral("SELECT %1, somavalor(%2) FROM cada%3 GROUP BY +%1")
                       .arg(cod, QString::fromUtf8(t.quantidade), onde(t, condicaoCodigo, true)),
                   params, [&](const Row& r) { out.emplace_back(r.value(0).toString(), moneyOf(r.value(1))); });
        return out;
    }
    db.forEach(QStringLiteral("SELECT %1, somavalor(%2) FROM cada%3 GROUP BY %1")
                   .arg(cod, QString::fromUtf8(t.quantidade), onde(t, condicaoCodigo, porCodigo)),
               params, [&](const Row& r) { out.emplace_back(r.value(0).toString(), moneyOf(r.value(1))); });
    return out;
}

constexpr int kFatias = 4;

// Whether the file has an index made of the term's filter columns, then its code, then its
// quantity: the grouped sums then read that index alone, in code order.
bool temIndiceDoTermo(const Db& db, const Termo& t) {
    QStringList esperado;
    for (const QString& c : QString::fromUtf8(t.colunasFiltro).split(u',', Qt::SkipEmptyParts)) esperado << c.toLower();
    const int nFiltro = int(esperado.size());
    const QString cod = QString::fromUtf8(t.codigo).toLower();
    const QString qtd = QString::fromUtf8(t.quantidade).toLower();
    for (const Row& ix : db.query(QStringLiteral("PRAGMA index_list(cada)"))) {
        QStringList cols;
        for (const Row& c : db.query(QStringLiteral("PRAGMA index_info(%1)").arg(u'"' + ix.text(QStringLiteral("name")) + u'"')))
            cols << c.text(QStringLiteral("name")).toLower();
        if (cols.size() < nFiltro + 2) continue;
        QStringList inicio = cols.mid(0, nFiltro), pedido = esperado;
        inicio.sort();
        pedido.sort();
        if (inicio == pedido && cols.at(nFiltro) == cod && cols.mid(nFiltro + 1).contains(qtd)) return true;
    }
    return false;
}

// temIndiceDoTermo, asked once per term and file (the indexes come from the owner's layout).
bool temIndiceGuardado(const Db& db, const Termo& t) {
    static QMutex m;
    static std::map<std::pair<const Termo*, QString>, bool> sabidos;
    QMutexLocker lock(&m);
    const auto chave = std::make_pair(&t, db.path());
    auto it = sabidos.find(chave);
    if (it == sabidos.end()) it = sabidos.emplace(chave, temIndiceDoTermo(db, t)).first;
    return it->second;
}

// Reads the terms of the form for every code, on several connections side by side: each term's
// file is read in slices of the code range cut at `fronteiras` (sorted codes), so the whole costs
// about as much as the largest slice.
//
// Each term's sums of every code are kept until its file changes (Db::versao: any commit of any
// copy of the program, or the file replaced), so showing the list again reads nothing but the
// files' headers, and a change costs one pass over the file that changed. They are kept in code
// order, each code once, so that the terms of a form come together in one pass over them all.
struct SomasGuardadas {
    QString caminho;
    QByteArray versao;
    std::shared_ptr<const Somas> somas;
};

QMutex& guardaMutex() {
    static QMutex m;
    return m;
}
std::map<const Termo*, SomasGuardadas>& guardadas() {
    static std::map<const Termo*, SomasGuardadas> m;
    return m;
}

// The terms of a form as a whole, kept while every file they come from stays the same: showing
// the list again then costs one look at each file's header.
struct TermosGuardados {
    std::vector<std::pair<QString, QByteArray>> versoes;  // per term of the form, in its order
    QHash<QString, TermosEstoque> termos;
};
std::map<FormaEstoque, TermosGuardados>& termosGuardados() {
    static std::map<FormaEstoque, TermosGuardados> m;
    return m;
}

// The sums of a term's slices in code order, each code once.
Somas emOrdem(Somas s) {
    const auto menor = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(s.begin(), s.end(), menor)) std::stable_sort(s.begin(), s.end(), menor);
    Somas out;
    out.reserve(s.size());
    for (auto& [codigo, valor] : s) {
        if (!out.empty() && out.back().first == codigo) out.back().second += valor;
        else out.emplace_back(std::move(codigo), valor);
    }
    return out;
}

QHash<QString, TermosEstoque> leAgrupado(FormaEstoque forma, const std::function<QStringList(int)>& cortesDoCodigo) {
    const std::vector<const Termo*> termos = termosDa(forma);
    std::vector<std::pair<QString, QByteArray>> versoesDaForma;
    for (const Termo* t : termos) {
        // Each file is opened here first, so that creating or completing a file never happens on
        // two connections at the same moment.
        Db db = Db::open(t->arquivo());
        versoesDaForma.emplace_back(db.path(), db.versao());
    }
    const bool todasSabidas = std::none_of(versoesDaForma.begin(), versoesDaForma.end(),
                                           [](const auto& v) { return v.second.isEmpty(); });
    if (todasSabidas) {
        QMutexLocker lock(&guardaMutex());
        auto it = termosGuardados().find(forma);
        if (it != termosGuardados().end() && it->second.versoes == versoesDaForma) return it->second.termos;
    }
    struct Tarefa {
        size_t termo;  // index in `termos`
        QString condicao;
        Params params;
        bool varredura;
        bool mantida;  // the file's kept sum per code
        Somas resultado;
        std::exception_ptr erro;
    };
    std::vector<Tarefa> tarefas;
    std::vector<std::shared_ptr<const Somas>> somas(termos.size());
    std::vector<size_t> aLer;
    {
        QMutexLocker lock(&guardaMutex());
        for (size_t k = 0; k < termos.size(); ++k) {
            const auto& [caminho, versao] = versoesDaForma[k];
            auto it = guardadas().find(termos[k]);
            if (!versao.isEmpty() && it != guardadas().end() && it->second.versao == versao && it->second.caminho == caminho)
                somas[k] = it->second.somas;
            else
                aLer.push_back(k);
        }
    }
    // A file read alone (the one a sale or a movement changed) is cut finer: it is the whole wait.
    const int fatias = aLer.size() == 1 ? int(std::clamp(std::thread::hardware_concurrency(), unsigned(kFatias), 8u)) : kFatias;
    std::optional<QStringList> fronteirasLidas;
    for (size_t k : aLer) {
        const Termo* t = termos[k];
        Db db = Db::open(t->arquivo());
        if (*t->soma) {
            tarefas.push_back({k, {}, {}, false, true, {}, {}});
        } else if (temIndiceGuardado(db, *t)) {
            // Slices of the code range, each read from the index alone.
            if (!fronteirasLidas) fronteirasLidas = cortesDoCodigo(fatias);
            const QStringList& fronteiras = *fronteirasLidas;
            const QString cod = QString::fromUtf8(t->codigo);
            for (int i = 0; i <= fronteiras.size(); ++i) {
                QStringList cond;
                Params p;
                if (i > 0) { cond << cod + QStringLiteral(" >= ?"); p.push_back(fronteiras[i - 1]); }
                if (i < fronteiras.size()) { cond << cod + QStringLiteral(" < ?"); p.push_back(fronteiras[i]); }
                tarefas.push_back({k, cond.join(QStringLiteral(" AND ")), p, false, false, {}, {}});
            }
        } else {
            // Slices of the rows, each read in row order.
            const qint64 ultima = db.scalar(QStringLiteral("SELECT MAX(rowid) FROM cada")).toLongLong();
            const int partes = ultima > 50000 ? fatias : 1;
            for (int i = 0; i < partes; ++i) {
                const qint64 de = ultima * i / partes, ate = (i + 1 == partes) ? ultima : ultima * (i + 1) / partes;
                tarefas.push_back({k, QStringLiteral("rowid > ? AND rowid <= ?"), Params{de, ate}, true, false, {}, {}});
            }
        }
    }
    std::atomic<size_t> proxima{0};
    auto trabalha = [&] {
        for (size_t i; (i = proxima.fetch_add(1)) < tarefas.size();) {
            Tarefa& t = tarefas[i];
            try {
                if (t.mantida) {
                    const Termo& termo = *termos[t.termo];
                    for (auto& [codigo, s] : Db::open(termo.arquivo()).somaMantidaPorChave(QStringLiteral("cada"), QString::fromUtf8(termo.soma)))
                        t.resultado.emplace_back(codigo.toString(), s.soma);
                } else {
                    t.resultado = somasAgrupadas(*termos[t.termo], t.condicao, t.params, false, t.varredura);
                }
            } catch (...) {
                t.erro = std::current_exception();
            }
        }
    };
    const size_t n = std::min<size_t>(tarefas.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    std::vector<std::thread> threads;
    for (size_t i = 1; i < n; ++i) threads.emplace_back(trabalha);
    trabalha();
    for (std::thread& th : threads) th.join();

    for (const Tarefa& t : tarefas)
        if (t.erro) std::rethrow_exception(t.erro);
    for (size_t k : aLer) {
        Somas todas;
        for (Tarefa& t : tarefas)
            if (t.termo == k) std::move(t.resultado.begin(), t.resultado.end(), std::back_inserter(todas));
        somas[k] = std::make_shared<const Somas>(emOrdem(std::move(todas)));
    }

    // The terms together: one pass over every term's sums at once, in code order.
    QHash<QString, TermosEstoque> out;
    size_t maior = 0;
    for (const auto& s : somas) maior = std::max(maior, s->size());
    out.reserve(qsizetype(maior));
    std::vector<size_t> pos(termos.size(), 0);
    for (;;) {
        const QString* menor = nullptr;
        for (size_t k = 0; k < termos.size(); ++k)
            if (pos[k] < somas[k]->size() && (!menor || (*somas[k])[pos[k]].first < *menor)) menor = &(*somas[k])[pos[k]].first;
        if (!menor) break;
        const QString codigo = *menor;
        TermosEstoque& te = out[codigo];
        for (size_t k = 0; k < termos.size(); ++k)
            if (pos[k] < somas[k]->size() && (*somas[k])[pos[k]].first == codigo) te.*(termos[k]->destino) += (*somas[k])[pos[k]++].second;
    }

    QMutexLocker lock(&guardaMutex());
    for (size_t k : aLer) {
        const auto& [caminho, versao] = versoesDaForma[k];
        if (versao.isEmpty()) guardadas().erase(termos[k]);
        else guardadas()[termos[k]] = {caminho, versao, somas[k]};
    }
    if (todasSabidas) termosGuardados()[forma] = {std::move(versoesDaForma), out};
    else termosGuardados().erase(forma);
    return out;
}

// Codes that cut a sorted list into `partes` slices of about the same size.
QStringList cortes(const QStringList& ordenados, int partes) {
    QStringList out;
    for (int i = 1; i < partes; ++i) {
        const QString c = ordenados.value(int(qint64(ordenados.size()) * i / partes));
        if (!c.isEmpty() && (out.isEmpty() || out.back() < c)) out << c;
    }
    return out;
}

}  // namespace

Money TermosEstoque::saidaTotal(FormaEstoque forma) const {
    Money s = vendas;
    if (usaOrdensServico(forma)) s += ordensServico;
    if (usaPedidos(forma)) s += pedidos;
    return s;
}

Money TermosEstoque::atual(FormaEstoque forma) const { return entradas - (saidaTotal(forma) + saidas); }

TermosEstoque termosEstoque(const QString& codigo, FormaEstoque forma) {
    TermosEstoque out;
    // Terms of one file (the movements' entries and exits) share its connection.
    std::optional<Db> db;
    for (const Termo* t : termosDa(forma)) {
        if (!db || db->layout() != &t->arquivo()) db = Db::open(t->arquivo());
        // With the index of the term's filter, code and quantity the sum reads a few index entries
        // and no row; without it, the "+" form keeps the planner on the code's own index.
        const QString sql = QStringLiteral("SELECT somavalor(%1) FROM cada%2")
                                .arg(QString::fromUtf8(t->quantidade),
                                     onde(*t, QString::fromUtf8(t->codigo) + QStringLiteral(" = ?"),
                                          !temIndiceGuardado(*db, *t)));
        out.*(t->destino) = db->money(sql, {codigo});
    }
    return out;
}

Money estoqueAtual(const QString& codigo, FormaEstoque forma) { return termosEstoque(codigo, forma).atual(forma); }

QHash<QString, TermosEstoque> termosEstoqueDe(const QStringList& codigos, FormaEstoque forma) {
    QHash<QString, TermosEstoque> out;
    if (codigos.isEmpty()) return out;
    // Many codes: one pass over each file costs less than looking each code up.
    constexpr int kPoucos = 400;
    if (codigos.size() > kPoucos) {
        QStringList ordenados = codigos;
        ordenados.sort();
        const QHash<QString, TermosEstoque> todos = leAgrupado(forma, [&](int partes) { return cortes(ordenados, partes); });
        for (const QString& c : codigos) {
            auto it = todos.constFind(c);
            if (it != todos.constEnd()) out.insert(c, *it);
        }
        return out;
    }
    Params params;
    QStringList marcas;
    for (const QString& c : codigos) {
        params.push_back(c);
        marcas << QStringLiteral("?");
    }
    // The code column differs by file; the placeholder %1 in the condition is filled per term.
    // With the index of the term's filter, code and quantity each code is one range of it, read
    // without the rows; without it, the "+" form keeps the planner on the code's own index.
    QHash<QString, TermosEstoque> lidos;
    for (const Termo* t : termosDa(forma)) {
        const QString cond = QStringLiteral("%1 IN (%2)").arg(QString::fromUtf8(t->codigo), marcas.join(u','));
        const bool indiceDoTermo = temIndiceGuardado(Db::open(t->arquivo()), *t);
        for (const auto& [codigo, valor] : somasAgrupadas(*t, cond, params, !indiceDoTermo)) lidos[codigo].*(t->destino) += valor;
    }
    return lidos;
}

QHash<QString, TermosEstoque> termosEstoqueTodos(FormaEstoque forma) {
    // The product codes tell where to cut the code range; codes of the other files that no
    // product carries fall into the first or last slice.
    return leAgrupado(forma, [](int partes) {
        // The codes at each cut, found in the code index without reading the others.
        Db db = Db::open(arq::cavoro6());
        const qint64 n = db.scalar(QStringLiteral("SELECT COUNT(CD) FROM cada")).toLongLong();
        QStringList out;
        for (int i = 1; i < partes; ++i) {
            const QString c = db.scalar(QStringLiteral("SELECT CD FROM cada WHERE CD IS NOT NULL ORDER BY CD LIMIT 1 OFFSET ?"),
                                        {n * i / partes}).toString();
            if (!c.isEmpty() && (out.isEmpty() || out.back() < c)) out << c;
        }
        return out;
    });
}

QString textoQuantidade(Money q) {
    QString s = q.toPointTrim(0, 4);
    s.replace(u'.', u',');
    return s;
}

FigurasEstoque figurasEstoque(const QString& codigo) {
    const TermosEstoque t = termosEstoque(codigo);
    return {textoQuantidade(t.saidaTotal()), textoQuantidade(t.entradas), textoQuantidade(t.saidas),
            textoQuantidade(t.atual())};
}

}  // namespace cavoro
