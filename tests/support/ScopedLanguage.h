#pragma once
// The windows' language for the span of a test: the translators the program
// installs at start for that language, removed again at the end. Without
// one a test sees the source texts, the design's Japanese.
#include <QCoreApplication>
#include <QList>
#include <QTranslator>

#include "app/UiLanguage.h"

namespace zorv::test {

class ScopedLanguage {
public:
    explicit ScopedLanguage(UiLanguage language) {
        QCoreApplication* app = QCoreApplication::instance();
        const QList<QTranslator*> before = app->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly);
        loaded_ = InstallTranslators(*app, language);
        for (QTranslator* t : app->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly))
            if (!before.contains(t)) mine_ << t;
    }
    ~ScopedLanguage() { qDeleteAll(mine_); }  // a translator leaves the application as it goes
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

    // Every translator the language asks for was found and installed.
    bool Loaded() const { return loaded_; }

private:
    bool loaded_ = false;
    QList<QTranslator*> mine_;
};

}  // namespace zorv::test
