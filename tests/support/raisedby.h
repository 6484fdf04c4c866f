#pragma once

#include "common/shell/evaluator.h"
#include "common/shell/helperfun.h"

#include <QString>

#include <exception>
#include <functional>

// What a call raised: the evaluator's code, or the text of any other error.
struct Raised {
    int code = -1;
    QString text;
};

inline Raised RaisedBy(const std::function<void()> &f)
{
    Raised r;
    try {
        f();
    } catch (const TEvalExpError &e) {
        r.code = e.code;
        r.text = e.message();
    } catch (const EAppError &e) {
        r.text = e.message();
    } catch (const std::exception &e) {
        r.text = QString::fromUtf8(e.what());
    }
    return r;
}
