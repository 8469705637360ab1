/*
 * Reads one table of an Access file by forking a child that does all the libmdb work and sends the
 * result back through a pipe as tagged bytes. In the child, filho opens the file, finds the table
 * and passes each field to mandaValor, which writes it through Saida. In the parent, LeitorMdb::le
 * gathers the stream with leTudo, reaps the child and decodes the bytes with Leitura into a
 * TabelaLida. The writing and decoding sides must agree on every tag and payload size.
 * dataDoAccess and textoDigitado turn stored dates and finished values into usable forms.
 */
#include "shell/leitor_mdb.h"

#include "common/money.h"

#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// libmdb's header includes glib inside its own extern "C" block; glib must come first in C++.
#include <glib.h>
#include <mdbtools.h>

namespace cavoro {
namespace {

// ---- What the reading child sends back: a small tagged stream.

enum : char {
    // Record marks. A good stream is one kTabela with the column names, any number of kLinha
    // records and a closing kFim; kErro is followed by one CodigoErro byte.
    kErro = 'E',
    kTabela = 'T',
    kLinha = 'R',
    kFim = 'F',
};

// Value tags, one before each field of a row. They stay well below the letters above, so a kErro
// written in the middle of a row (69 where a tag is due) matches no case in le and is refused.
enum : unsigned char {
    kNulo = 0,
    kTexto = 1,
    kInteiro = 2,
    kMoeda = 3,
    kSimples = 4,
    kDuplo = 5,
    kData = 6,
    kLogico = 7,
    kDecimal = 8,
};

enum CodigoErro : unsigned char {
    kNaoAbre = 1,
    kSemTabela = 2,
    kDanificado = 3,
};

// The child's output: buffered, written to the pipe in large pieces.
class Saida {
public:
    explicit Saida(int fd) : fd_(fd) { buf_.reserve(1 << 16); }
    ~Saida() { descarrega(); }
    void byte(unsigned char b) {
        buf_.push_back(char(b));
        talvez();
    }
    void bytes(const void* p, size_t n) {
        buf_.append(static_cast<const char*>(p), n);
        talvez();
    }
    void u32(quint32 v) { bytes(&v, sizeof v); }
    void texto(const char* s, size_t n) {
        u32(quint32(n));
        bytes(s, n);
    }
    // write may take only part of the buffer, so feito advances until all of it is gone. If the
    // pipe fails, nothing more can be said through it: status 3 makes the parent report the file
    // as damaged.
    void descarrega() {
        size_t feito = 0;
        while (feito < buf_.size()) {
            const ssize_t n = ::write(fd_, buf_.data() + feito, buf_.size() - feito);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) _exit(3);
            feito += size_t(n);
        }
        buf_.clear();
    }

private:
    void talvez() {
        if (buf_.size() >= (1 << 16)) descarrega();
    }
    int fd_;
    std::string buf_;
};

MdbCatalogEntry* achaTabela(MdbHandle* mdb, const char* nome) {
    if (!mdb->catalog) return nullptr;
    for (guint i = 0; i < mdb->catalog->len; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (e && e->object_type == MDB_TABLE && mdb_is_user_table(e) && g_ascii_strcasecmp(e->object_name, nome) == 0)
            return e;
    }
    return nullptr;
}

// A text libmdb converted (owned by it, freed here); no text is sent as an empty one.
void textoDoLeitor(Saida& out, unsigned char tipo, char* s) {
    out.byte(tipo);
    if (s) {
        out.texto(s, std::strlen(s));
        g_free(s);
    } else {
        out.u32(0);
    }
}

// Reads one column value of the row just cracked and sends it. False when the row is damaged.
bool mandaValor(Saida& out, MdbHandle* mdb, MdbColumn* col, const MdbField& f) {
    const long pagina = long(mdb->fmt->pg_size);
    const int tipo = col->col_type;
    // Tested before the general null check: there a "no" would go out as kNulo and reach the
    // caller as an empty field.
    if (tipo == MDB_BOOL) {  // a yes/no lives in the row's null mask: set means yes
        out.byte(kLogico);
        out.byte(f.is_null ? 0 : 1);
        return true;
    }
    if (f.is_null) {
        out.byte(kNulo);
        return true;
    }
    // Offsets come from the file, so the field must lie inside the page buffer before p is used. A
    // false from here or from precisa comes before any byte of this value is written, so the
    // stream is still at a tag position when filho adds its kErro.
    if (f.start < 0 || f.siz < 0 || long(f.start) + long(f.siz) > pagina) return false;
    const unsigned char* p = mdb->pg_buf + f.start;
    auto precisa = [&](int n) { return f.siz >= n; };
    switch (tipo) {
    case MDB_BYTE:
        if (!precisa(1)) return false;
        out.byte(kInteiro);
        {
            const qint64 v = p[0];
            out.bytes(&v, 8);
        }
        return true;
    case MDB_INT:
    case MDB_LONGINT: {
        const int n = tipo == MDB_INT ? 2 : 4;
        if (!precisa(n)) return false;
        qint64 v = 0;
        // Going through a signed type of the stored width keeps the sign: bytes FF FF become -1,
        // not 65535. memcpy is used because p need not be aligned.
        if (n == 2) {
            qint16 s;
            std::memcpy(&s, p, 2);
            v = s;
        } else {
            qint32 s;
            std::memcpy(&s, p, 4);
            v = s;
        }
        out.byte(kInteiro);
        out.bytes(&v, 8);
        return true;
    }
    case MDB_MONEY: {  // a whole number of ten-thousandths
        if (!precisa(8)) return false;
        // Sent as stored: 263,5 is the integer 2635000, which le hands to Money::fromUnits without
        // any floating-point step.
        qint64 v;
        std::memcpy(&v, p, 8);
        out.byte(kMoeda);
        out.bytes(&v, 8);
        return true;
    }
    case MDB_FLOAT: {
        if (!precisa(4)) return false;
        float v;
        std::memcpy(&v, p, 4);
        out.byte(kSimples);
        out.bytes(&v, 4);
        return true;
    }
    case MDB_DOUBLE:
    case MDB_DATETIME: {
        if (!precisa(8)) return false;
        double v;
        std::memcpy(&v, p, 8);
        out.byte(tipo == MDB_DATETIME ? kData : kDuplo);
        out.bytes(&v, 8);
        return true;
    }
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_REPID: {
        if (tipo == MDB_MEMO) {
            if (f.siz < MDB_MEMO_OVERHEAD) {
                out.byte(kTexto);
                out.u32(0);
                return true;
            }
            // The converted text is cut at the bind size: make room for the whole memo (three
            // bytes of UTF-8 for each byte stored, at most).
            quint32 cab;
            std::memcpy(&cab, p, 4);
            // The low 30 bits of the header's first word are the length; the top two are masked
            // off. A memo of 100000 bytes asks for 300064; the request is capped at 256 MiB and
            // never falls below MDB_BIND_SIZE.
            const size_t tamanho = cab & 0x3fffffffu;
            const size_t limite = size_t(256) << 20;
            mdb_set_bind_size(mdb, std::max<size_t>(MDB_BIND_SIZE, std::min(limite, tamanho * 3 + 64)));
        }
        char* s = mdb_col_to_string(mdb, mdb->pg_buf, f.start, tipo, f.siz);
        // The bind size belongs to the shared handle, so it goes back to the default before the
        // next column is converted.
        if (tipo == MDB_MEMO) mdb_set_bind_size(mdb, MDB_BIND_SIZE);
        textoDoLeitor(out, kTexto, s);
        return true;
    }
    case MDB_NUMERIC:
        textoDoLeitor(out, kDecimal, mdb_numeric_to_string(mdb, f.start, col->col_scale, col->col_prec));
        return true;
    default:  // pictures, binary data: not read
        out.byte(kNulo);
        return true;
    }
}

// The reading child: everything it does stays inside it; it ends with _exit.
[[noreturn]] void filho(int fd, const std::string& caminho, const std::string& tabela) {
    // libmdb's warnings about a damaged file mean nothing to the user: the parent reports it.
    const int nulo = ::open("/dev/null", O_WRONLY);
    if (nulo >= 0) {
        ::dup2(nulo, STDERR_FILENO);
        ::dup2(nulo, STDOUT_FILENO);
    }
    // Text comes out as UTF-8 unless this variable asks libmdb for another charset.
    ::unsetenv("MDBICONV");
    Saida out(fd);
    // Ends the child with status 0 even for an error, because le reads the code only after a
    // normal exit. The flush must be explicit: _exit runs no destructors, so ~Saida would not send
    // what is still buffered.
    auto erro = [&](unsigned char codigo) {
        out.byte(kErro);
        out.byte(codigo);
        out.descarrega();
        _exit(0);
    };
    MdbHandle* mdb = mdb_open(caminho.c_str(), MDB_NOFLAGS);
    if (!mdb) erro(kNaoAbre);
    // libmdb's own default is a two-digit US date; dates are read from their stored number
    // anyway, but nothing may ever come out in that form.
    mdb_set_date_fmt(mdb, "%d/%m/%Y %H:%M:%S");
    mdb_set_shortdate_fmt(mdb, "%d/%m/%Y");
    if (!mdb_read_catalog(mdb, MDB_TABLE)) erro(kNaoAbre);
    MdbCatalogEntry* entrada = achaTabela(mdb, tabela.c_str());
    if (!entrada) erro(kSemTabela);
    MdbTableDef* t = mdb_read_table(entrada);
    if (!t || !mdb_read_columns(t) || t->num_cols == 0 || t->num_cols > MDB_MAX_COLS) erro(kDanificado);
    mdb_rewind_table(t);

    out.byte(kTabela);
    out.u32(t->num_cols);
    for (unsigned i = 0; i < t->num_cols; ++i) {
        auto* c = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
        out.texto(c->name, std::strlen(c->name));
    }
    std::vector<MdbField> campos(MDB_MAX_COLS);
    // deCampo[c] is the index in campos of column c's field in the current row, or -1.
    std::vector<int> deCampo(t->num_cols);
    while (mdb_fetch_row(t)) {
        int inicio = 0;
        size_t tamanho = 0;
        // mdb_fetch_row has already stepped past the row it read, so that row is number cur_row -
        // 1.
        if (t->cur_row == 0 || mdb_find_row(mdb, int(t->cur_row) - 1, &inicio, &tamanho) != 0) erro(kDanificado);
        const int n = mdb_crack_row(t, inicio, tamanho, campos.data());
        if (n <= 0 || unsigned(n) > t->num_cols) erro(kDanificado);
        // Fields are placed by their column number, not by their position in campos. A row with
        // fewer fields than the table has columns leaves -1 in the rest, sent as nulls so that
        // each complete kLinha carries exactly num_cols values.
        std::fill(deCampo.begin(), deCampo.end(), -1);
        for (int i = 0; i < n; ++i)
            if (campos[size_t(i)].colnum >= 0 && unsigned(campos[size_t(i)].colnum) < t->num_cols)
                deCampo[size_t(campos[size_t(i)].colnum)] = i;
        out.byte(kLinha);
        for (unsigned c = 0; c < t->num_cols; ++c) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c));
            if (deCampo[c] < 0) {
                out.byte(kNulo);
                continue;
            }
            if (!mandaValor(out, mdb, col, campos[size_t(deCampo[c])])) erro(kDanificado);
        }
    }
    out.byte(kFim);
    out.descarrega();
    _exit(0);
}

// ---- The parent's side

class Leitura {
public:
    // Keeps only a reference: the byte array must outlive the reader. Each read checks what is
    // left first and returns false when the stream is too short.
    explicit Leitura(const QByteArray& b) : b_(b) {}
    bool fim() const { return pos_ >= b_.size(); }
    bool byte(unsigned char& v) {
        if (pos_ + 1 > b_.size()) return false;
        v = static_cast<unsigned char>(b_[pos_++]);
        return true;
    }
    template <class T>
    bool valor(T& v) {
        if (pos_ + qsizetype(sizeof v) > b_.size()) return false;
        std::memcpy(&v, b_.constData() + pos_, sizeof v);
        pos_ += qsizetype(sizeof v);
        return true;
    }
    bool texto(QString& s) {
        quint32 n;
        if (!valor(n) || pos_ + qsizetype(n) > b_.size()) return false;
        s = QString::fromUtf8(b_.constData() + pos_, qsizetype(n));
        pos_ += qsizetype(n);
        return true;
    }

private:
    const QByteArray& b_;
    qsizetype pos_ = 0;
};

// More than this from one table is no shop's register: a damaged file describing huge values.
constexpr qsizetype kMaximoLido = qsizetype(512) << 20;

// Reads the child's pipe to its end; false when the child stayed silent longer than `esperaMs`
// or sent more than any real table holds.
bool leTudo(int fd, QByteArray& dados, int esperaMs) {
    char buf[1 << 16];
    for (;;) {
        if (dados.size() > kMaximoLido) return false;
        pollfd p{fd, POLLIN, 0};
        // The wait starts afresh for each piece: a large table may take longer than esperaMs in
        // total as long as bytes keep coming.
        const int r = ::poll(&p, 1, esperaMs);
        if (r < 0 && errno == EINTR) continue;
        if (r == 0) return false;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // Zero is the end of the pipe. A read error also stops here with true; le then relies on
        // the exit status and on kFim to tell whether the table is whole.
        if (n <= 0) return true;
        dados.append(buf, n);
    }
}

}  // namespace

int TabelaLida::indice(const QString& coluna) const {
    for (int i = 0; i < colunas.size(); ++i)
        if (colunas[i].compare(coluna, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

LeitorMdb::LeitorMdb(QString caminho, QString nomeMostrado)
    : caminho_(std::move(caminho)), nome_(std::move(nomeMostrado)) {
    if (nome_.isEmpty()) nome_ = QFileInfo(caminho_).fileName();
}

TabelaLida LeitorMdb::le(const QString& tabela) {
    const QFileInfo fi(caminho_);
    if (!fi.exists() || !fi.isFile()) throw ErroLeitura(QStringLiteral("Arquivo não encontrado: %1").arg(nome_));
    if (!fi.isReadable()) throw ErroLeitura(QStringLiteral("Sem permissão para ler o arquivo %1.").arg(nome_));
    const QString danificado = QStringLiteral("O arquivo %1 está danificado e não pôde ser lido.").arg(nome_);

    const std::string caminho = QFile::encodeName(caminho_).toStdString();
    const std::string nomeTabela = tabela.toUtf8().toStdString();
    // O_CLOEXEC keeps the pipe out of other programs started meanwhile; a copy of the write end
    // held there would put off the end of the stream.
    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0)
        throw ErroLeitura(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(nome_, QString::fromLocal8Bit(std::strerror(errno))));
    const pid_t pid = ::fork();
    if (pid < 0) {
        // Saved first, as close may change errno before the message is built.
        const int e = errno;
        ::close(tubo[0]);
        ::close(tubo[1]);
        throw ErroLeitura(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(nome_, QString::fromLocal8Bit(std::strerror(e))));
    }
    if (pid == 0) {
        ::close(tubo[0]);
        filho(tubo[1], caminho, nomeTabela);
    }
    ::close(tubo[1]);
    // The parent has just closed its own write end; with it open, read would never report the end
    // after the child exits.
    QByteArray dados;
    const bool terminou = leTudo(tubo[0], dados, esperaMs_);
    ::close(tubo[0]);
    // A child given up on may still be running, so it is killed before waitpid, which would
    // otherwise wait for it without limit. waitpid runs in either case, so no zombie is left
    // behind.
    if (!terminou) ::kill(pid, SIGKILL);
    int estado = 0;
    while (::waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
    }
    if (!terminou || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0) throw ErroLeitura(danificado);

    Leitura in(dados);
    unsigned char tipo = 0;
    if (!in.byte(tipo)) throw ErroLeitura(danificado);
    if (tipo == kErro) {
        unsigned char codigo = 0;
        in.byte(codigo);
        if (codigo == kSemTabela) throw ErroLeitura(QStringLiteral("O arquivo %1 não tem a tabela %2.").arg(nome_, tabela));
        if (codigo == kNaoAbre)
            throw ErroLeitura(QStringLiteral("O arquivo %1 não pôde ser lido: não é um arquivo do Access ou está danificado.").arg(nome_));
        throw ErroLeitura(danificado);
    }
    if (tipo != kTabela) throw ErroLeitura(danificado);
    TabelaLida t;
    quint32 ncol = 0;
    if (!in.valor(ncol) || ncol == 0 || ncol > MDB_MAX_COLS) throw ErroLeitura(danificado);
    for (quint32 i = 0; i < ncol; ++i) {
        QString nome;
        if (!in.texto(nome)) throw ErroLeitura(danificado);
        t.colunas << nome;
    }
    for (;;) {
        unsigned char marca = 0;
        // Running out of bytes before kFim is an error, so a cut-off stream never yields a partial
        // table.
        if (!in.byte(marca)) throw ErroLeitura(danificado);
        if (marca == kFim) break;
        if (marca != kLinha) throw ErroLeitura(danificado);
        // Every cell starts as a null QVariant; kNulo carries no payload and leaves it so.
        std::vector<QVariant> linha(ncol);
        for (quint32 c = 0; c < ncol; ++c) {
            unsigned char tag = 0;
            if (!in.byte(tag)) throw ErroLeitura(danificado);
            bool ok = true;
            switch (tag) {
            case kNulo: break;
            case kTexto:
            case kDecimal: {
                QString s;
                ok = in.texto(s);
                if (tag == kDecimal) s.replace(u'.', u',');
                linha[c] = s;
                break;
            }
            case kInteiro:
            case kMoeda: {
                qint64 v = 0;
                ok = in.valor(v);
                linha[c] = tag == kMoeda ? QVariant::fromValue(Money::fromUnits(v)) : QVariant(v);
                break;
            }
            case kSimples: {
                float v = 0;
                ok = in.valor(v);
                linha[c] = v;
                break;
            }
            case kDuplo:
            case kData: {
                double v = 0;
                ok = in.valor(v);
                if (tag == kDuplo) {
                    linha[c] = v;
                } else {
                    const QDateTime d = dataDoAccess(v);
                    // A stored number outside the calendar leaves the field null; the row is kept.
                    if (d.isValid()) linha[c] = d;
                }
                break;
            }
            case kLogico: {
                unsigned char b = 0;
                ok = in.byte(b);
                linha[c] = b != 0;
                break;
            }
            default: ok = false;
            }
            if (!ok) throw ErroLeitura(danificado);
        }
        t.linhas.push_back(std::move(linha));
    }
    return t;
}

QDateTime dataDoAccess(double dias) {
    // Days may be negative (before 30/12/1899); the fraction is the time of day either way.
    if (!std::isfinite(dias) || std::fabs(dias) > 3e6) return {};
    double inteiro = std::trunc(dias);
    // The fraction counts forward from the day even for negative numbers: -1.25 gives day -1 and
    // 21600 seconds, so 29/12/1899 06:00.
    qint64 segundos = std::llround(std::fabs(dias - inteiro) * 86400.0);
    // 1.999999 gives 86399.9 seconds, rounded to 86400, which addSecs would wrap to 00:00 of the
    // same day; it becomes day 2 at 00:00 instead. Adding one is right for negative days too.
    if (segundos >= 86400) {  // rounded up to the next midnight
        segundos -= 86400;
        inteiro += 1;
    }
    const QDate d = QDate(1899, 12, 30).addDays(qint64(inteiro));
    if (!d.isValid()) return {};
    return QDateTime(d, QTime(0, 0).addSecs(int(segundos)), QTimeZone::utc());
}

QString textoDigitado(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    auto virgula = [](QString s) {
        s.replace(u'.', u',');
        s.replace(u'e', u'E');
        return s;
    };
    if (v.metaType() == QMetaType::fromType<Money>()) return virgula(v.value<Money>().toPointTrim(0, 4));
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString();
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
    // Seven digits for a float and fifteen for a double hide the binary tail: 0.15f widened to
    // double is about 0.150000006, yet gives "0,15".
    case QMetaType::Float: return virgula(QString::number(double(v.toFloat()), 'g', 7));
    case QMetaType::Double: return virgula(QString::number(v.toDouble(), 'g', 15));
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        // Midnight is tested first, so day zero without a time gives "30/12/1899" and not
        // "00:00:00", while 18:00 on that day gives "18:00:00".
        const bool semHora = d.time() == QTime(0, 0);
        if (semHora) return d.toString(QStringLiteral("dd/MM/yyyy"));
        if (d.date() == QDate(1899, 12, 30)) return d.toString(QStringLiteral("HH:mm:ss"));
        return d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default: return v.toString();
    }
}

}  // namespace cavoro
