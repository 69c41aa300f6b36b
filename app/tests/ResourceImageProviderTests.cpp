/*
 * Checks the named image resources and the provider that draws them. The checks cover the names
 * and the image address, drawing at natural, exact and width-only sizes, tinting the cast symbol
 * from a colour in the id, and an unknown name.
 */
#include "app/Utilities/ImageResource.hpp"
#include "app/Utilities/ResourceImageProvider.hpp"
#include "support/TestApplication.hpp"

#include <gtest/gtest.h>

namespace {

// Counts pixels with any opacity, so a fully transparent image counts as 0.
int paintedPixels(const QImage& image) {
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return painted;
}

TEST(ImageResource, NamesAndAddresses) {
    EXPECT_EQ(ImageResource::chromecast.name, "Chromecast");
    EXPECT_EQ(ImageResource::imdb.name, "Imdb");
    EXPECT_EQ(ImageResource::posterPlaceholder.name, "PosterPlaceholder");
    EXPECT_EQ(ImageResource::chromecast.url(), QUrl("image://taloven/Chromecast"));
}

TEST(ResourceImageProvider, DrawsEveryResourceAtTheRequestedSize) {
    testsupport::application();
    ResourceImageProvider provider;
    for (const auto& resource :
         {ImageResource::chromecast, ImageResource::imdb, ImageResource::posterPlaceholder}) {
        QSize size;
        // An invalid requested size asks for the picture's natural size, reported back through
        // size.
        const auto natural = provider.requestImage(resource.name, &size, QSize());
        EXPECT_EQ(size, ResourceImageProvider::naturalSize(resource.name));
        EXPECT_GT(paintedPixels(natural), 0) << resource.name.toStdString();

        const auto large = provider.requestImage(resource.name, &size, QSize(200, 200));
        EXPECT_EQ(size, QSize(200, 200));
        EXPECT_GT(paintedPixels(large), 0);

        // A zero height asks for a width only; the height then follows the natural proportions
        // with integer division. For example, a natural 24x16 picture gives 120 * 16 / 24 = 80.
        const auto byWidth = provider.requestImage(resource.name, &size, QSize(120, 0));
        EXPECT_EQ(size.width(), 120) << "keeps the picture's proportions";
        EXPECT_EQ(size.height(), 120 * ResourceImageProvider::naturalSize(resource.name).height() /
                                     ResourceImageProvider::naturalSize(resource.name).width());
    }
}

TEST(ResourceImageProvider, TintsTheCastSymbol) {
    testsupport::application();
    ResourceImageProvider provider;
    QSize size;
    // The same tint is written three ways in the query. Each form must yield at least one fully
    // opaque pixel with red 255 and green 0.
    for (const auto* id : {"Chromecast?color=%23ff0000", "Chromecast?color=ff0000", "Chromecast?color=red"}) {
        const auto image = provider.requestImage(id, &size, QSize(48, 48));
        bool foundRed = false;
        for (int y = 0; y < image.height() && !foundRed; ++y) {
            for (int x = 0; x < image.width() && !foundRed; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                foundRed = pixel.alpha() == 255 && pixel.red() == 255 && pixel.green() == 0;
            }
        }
        EXPECT_TRUE(foundRed) << id;
    }
}

TEST(ResourceImageProvider, UnknownNameGivesNoImage) {
    testsupport::application();
    ResourceImageProvider provider;
    // The size starts non-empty, so the check below shows the provider resets it for an unknown
    // name.
    QSize size(1, 1);
    EXPECT_TRUE(provider.requestImage("Unknown", &size, QSize(10, 10)).isNull());
    EXPECT_TRUE(size.isEmpty());
}

} // namespace
