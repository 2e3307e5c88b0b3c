#include <engine/scroll/SayfaCizici.h>

#include <shared/document/StilModel.h>

#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// The painter freed while its own copy of a long script is being made: the worker stops there, so no picture
// comes and the owner is told of none.
TEST(SayfaCiziciTest, KapanisUzunBetiginKopyasiniBeklemez)
{
    QString html = QStringLiteral("<h1 id=\"STORY0001\">Story</h1>");
    for (int i = 0; i < 200000; ++i)
        html += QStringLiteral("<p>Paragraph %1 of a script long enough to take its copy seconds.</p>").arg(i);
    auto tanim = std::make_shared<TSayfaCizici::TTanim>();
    tanim->Html = html;
    tanim->Genislik = 1820;
    tanim->Nesil = 1;
    std::atomic<int> hazir{0};
    auto cizici = std::make_unique<TSayfaCizici>(8192, [&] { ++hazir; });
    cizici->Iste(tanim, 0, QImage());
    // The request has left the queue: the worker is making its copy (no memory was handed over, so nothing else
    // counts).
    const QDeadlineTimer sinir(60000);
    while (cizici->IstekteTampon() == 0 && hazir == 0 && !sinir.hasExpired())
        std::this_thread::yield();
    ASSERT_EQ(cizici->IstekteTampon(), 1);
    cizici.reset();
    EXPECT_EQ(hazir, 0);
}

} // namespace
