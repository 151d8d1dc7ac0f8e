/*
 * Forwards each game request as one static call through CJavaHelper, with the class fixed to
 * kLibrary and the signature set by the helper routine chosen. It keeps no state. Method names are
 * plain strings resolved at run time, so one that does not match the host compiles here and shows
 * up as a logged miss, with false for the calls that answer.
 */
#include "game/host/CAndroidIosDelegate.h"

#include "game/host/CJavaHelper.h"

namespace {

CJavaHelper* java() {
    return CSingleton<CJavaHelper>::getInstance();
}

constexpr const char* kLibrary = CJavaHelper::kFunctionLibrary;

}  // namespace

void CAndroidIosDelegate::setBannerIsTop(bool top) {
    java()->callStaticVoidBool(kLibrary, "setBannerIsTop", top);
}

void CAndroidIosDelegate::setBannerVisible(bool visible) {
    java()->callStaticVoidBool(kLibrary, "setBannerVisible", visible);
}

void CAndroidIosDelegate::doRequestFullAd() {
    java()->callStaticVoid(kLibrary, "doRequestFullAd");
}

bool CAndroidIosDelegate::isFullAdFinished() {
    // False can also mean that the host lacks the method, since CJavaHelper answers a miss with
    // the default.
    return java()->callStaticBool(kLibrary, "isFullAdFinished");
}

void CAndroidIosDelegate::doShowFullAd(bool show) {
    java()->callStaticVoidBool(kLibrary, "doShowFullAd", show);
}

void CAndroidIosDelegate::doRate() {
    java()->callStaticVoid(kLibrary, "doRate");
}

void CAndroidIosDelegate::doEventByName(const std::string& name) {
    java()->callStaticVoidString(kLibrary, "doEventByName", name);
}

void CAndroidIosDelegate::vibrate(int milliseconds) {
    java()->callStaticVoidInt(kLibrary, "vibrate", milliseconds);
}

void CAndroidIosDelegate::doShake(int milliseconds) {
    java()->callStaticVoidInt(kLibrary, "doShake", milliseconds);
}

void CAndroidIosDelegate::doSendEmail() {
    java()->callStaticVoid(kLibrary, "doSendEmail");
}

void CAndroidIosDelegate::openWebUrl(const std::string& url) {
    java()->callStaticVoidString(kLibrary, "openWebUrl", url);
}

void CAndroidIosDelegate::doOpenStoreUrl(const std::string& id) {
    java()->callStaticVoidString(kLibrary, "doOpenStoreUrl", id);
}

bool CAndroidIosDelegate::copyToPhoto(const std::string& path, const std::string& name) {
    return java()->callStaticBoolStringString(kLibrary, "copyToPhoto", path, name);
}

bool CAndroidIosDelegate::importSong(const std::string& path) {
    // CJavaHelper has no routine for one string in and a bool out, so this takes the general form
    // and unpacks the variant itself. Checking the alternative first keeps std::get from throwing.
    const HostValue done = java()->callStatic(kLibrary, kImportSong, kStringToBool, {path});
    return std::holds_alternative<bool>(done) && std::get<bool>(done);
}

bool CAndroidIosDelegate::removeSong(const std::string& id) {
    const HostValue done = java()->callStatic(kLibrary, kRemoveSong, kStringToBool, {id});
    return std::holds_alternative<bool>(done) && std::get<bool>(done);
}
