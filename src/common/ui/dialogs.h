#pragma once
// Every message box, Yes/No question and input box of the program goes through this service,
// so that tests can script the answers and record the texts instead of blocking on a window.
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace cavoro {

enum class Icone { Nenhum, Informacao, Pergunta, Exclamacao, Critico };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message with an OK button; no title unless one is given.
    virtual void mensagem(const QString& texto, Icone icone = Icone::Nenhum, const QString& titulo = {}) = 0;
    // A Yes/No question with the question icon; true for Yes.
    virtual bool pergunta(const QString& texto, const QString& titulo = {}) = 0;
    // The same with No as the default button, for a question whose Yes repeats something already
    // done (posting money again): Enter answers No.
    virtual bool perguntaPadraoNao(const QString& texto) { return pergunta(texto); }
    // A text input; nullopt when cancelled. `mascarado` hides what is typed.
    virtual std::optional<QString> entrada(const QString& texto, const QString& titulo = {},
                                           const QString& inicial = {}, bool mascarado = false) = 0;
    // A modal form: shows it and returns when it closes.
    virtual void modal(QWidget* form) = 0;
};

// The service in use; the real message boxes unless a test installed its own.
Dialogs& dialogs();
// Installs a service (nullptr gives the real one back). Returns the one that was in use.
std::unique_ptr<Dialogs> instalaDialogs(std::unique_ptr<Dialogs> d);

// Shortcuts for the conventions every form follows.
inline void msg(const QString& texto) { dialogs().mensagem(texto); }
inline void msgInfo(const QString& texto) { dialogs().mensagem(texto, Icone::Informacao); }
inline bool confirma(const QString& texto) { return dialogs().pergunta(texto); }
inline bool confirmaPadraoNao(const QString& texto) { return dialogs().perguntaPadraoNao(texto); }
// Errors of the fiscal component: critical icon, title "Erro".
inline void msgErro(const QString& texto) { dialogs().mensagem(texto, Icone::Critico, QStringLiteral("Erro")); }

// A field message: the message, then the focus on the field refused (its tab brought to the front)
// with its whole text selected, so what the user types next replaces it ("0,00" never becomes
// "0,0035,50").
void recusaCampo(QWidget* campo, const QString& texto);
// The focus on a field with its whole text selected (a text box, the edit part of a combo box, a
// text area); the selection stays when the window takes the keyboard back from a message box.
void focaSelecionado(QWidget* campo);

}  // namespace cavoro
