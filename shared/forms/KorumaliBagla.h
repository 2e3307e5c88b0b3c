#pragma once

#include <shared/core/Koruma.h>

#include <QObject>
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

// Connects a signal to a handler whose body runs through the guard with the program's log prefix, so nothing a
// handler throws crosses the event loop. The handler is a member function of the receiver or a callable; it takes
// the signal's arguments or none. The connection goes with the sender or the receiver.
template <typename TGonderen, typename TSinyal, typename TAlici, typename TIsleyici>
QMetaObject::Connection KorumaliBagla(TGonderen* gonderen, TSinyal sinyal, TAlici* alici, const QString& onEk,
                                      TIsleyici isleyici)
{
    return QObject::connect(
        gonderen, sinyal, alici,
        // The return type is spelled out so that Qt can count the arguments without instantiating the body.
        [alici, onEk, isleyici = std::move(isleyici)](const auto&... argumanlar) -> void {
            KorumaliCalistir(onEk, [&] {
                if constexpr (std::is_member_function_pointer_v<TIsleyici>) {
                    if constexpr (std::is_invocable_v<const TIsleyici&, TAlici*, decltype(argumanlar)...>)
                        std::invoke(isleyici, alici, argumanlar...);
                    else
                        std::invoke(isleyici, alici);
                } else {
                    if constexpr (std::is_invocable_v<const TIsleyici&, decltype(argumanlar)...>)
                        std::invoke(isleyici, argumanlar...);
                    else
                        std::invoke(isleyici);
                }
            });
        });
}
