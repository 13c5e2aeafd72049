#pragma once

#include "einvoice/common/TMndSOAPHeader.h"
#include "einvoice/common/TXSDateTimeWSE.h"

#include <memory>

namespace velmora::soap {
class Registries;
}

// The SOAP headers that go with the UyumSoft service: WS-Security (a timestamp and a user name
// token, or the reduced header of a user name and password) and the WS-Addressing headers.
// No service interface carries them: a client adds them to a call's headers itself.
namespace velmora::einvoice::EFaturaUyumSoft {

// The Id attributes (utility "Id"), the nonce (secext "Nonce") and the time stamp fault code.
const soap::TypeInfo& IdAttribute_type();
const soap::TypeInfo& Nonce_type();
enum class tTimestampFault { wsu_MessageExpired };
const soap::TypeInfo& tTimestampFault_type();

class Timestamp : public soap::Remotable {
public:
    Timestamp() : Remotable(staticClassInfo()) {}
    EFaturaUyumSoft::Created* Created() const { return objectAs<EFaturaUyumSoft::Created>(0); }
    std::unique_ptr<EFaturaUyumSoft::Created> setCreated(std::unique_ptr<EFaturaUyumSoft::Created> v)
    {
        return replaceObject(0, std::move(v));
    }
    EFaturaUyumSoft::Expires* Expires() const { return objectAs<EFaturaUyumSoft::Expires>(1); }
    std::unique_ptr<EFaturaUyumSoft::Expires> setExpires(std::unique_ptr<EFaturaUyumSoft::Expires> v)
    {
        return replaceObject(1, std::move(v));
    }
    QString Id() const { return value(2).toString(); }
    void setId(const QString& v) { setValue(2, v); }
    static const soap::ClassInfo& staticClassInfo();
};

class AttributedString : public soap::Remotable {
public:
    AttributedString() : Remotable(staticClassInfo()) {}
    QString Text() const { return value(0).toString(); }
    void setText(const QString& v) { setValue(0, v); }
    QString Id() const { return value(1).toString(); }
    void setId(const QString& v) { setValue(1, v); }
    bool Id_Specified() const { return isPresent(1); }
    static const soap::ClassInfo& staticClassInfo();

protected:
    explicit AttributedString(const soap::ClassInfo& info) : Remotable(info) {}
};

class Password : public AttributedString {
public:
    Password() : AttributedString(staticClassInfo()) {}
    QString Type_() const { return value(2).toString(); }
    void setType_(const QString& v) { setValue(2, v); }
    bool Type__Specified() const { return isPresent(2); }
    static const soap::ClassInfo& staticClassInfo();
};

// Username, Password, Nonce and Created in this order. The Created object is not owned: it
// is the caller's, usually the one the Timestamp of the same header holds and frees.
class UsernameToken : public soap::Remotable {
public:
    UsernameToken() : Remotable(staticClassInfo()) {}
    QString Username() const { return value(0).toString(); }
    void setUsername(const QString& v) { setValue(0, v); }
    EFaturaUyumSoft::Password* Password() const { return objectAs<EFaturaUyumSoft::Password>(1); }
    std::unique_ptr<EFaturaUyumSoft::Password> setPassword(std::unique_ptr<EFaturaUyumSoft::Password> v)
    {
        return replaceObject(1, std::move(v));
    }
    QString Nonce() const { return value(2).toString(); }
    void setNonce(const QString& v) { setValue(2, v); }
    EFaturaUyumSoft::Created* Created() const { return objectAs<EFaturaUyumSoft::Created>(3); }
    EFaturaUyumSoft::Created* setCreated(EFaturaUyumSoft::Created* v)
    {
        return static_cast<EFaturaUyumSoft::Created*>(setBorrowedObject(3, v));
    }
    QString Id() const { return value(4).toString(); }
    void setId(const QString& v) { setValue(4, v); }
    static const soap::ClassInfo& staticClassInfo();
};

class eFatura_UsernameToken : public soap::Remotable {
public:
    eFatura_UsernameToken() : Remotable(staticClassInfo()) {}
    QString Username() const { return value(0).toString(); }
    void setUsername(const QString& v) { setValue(0, v); }
    EFaturaUyumSoft::Password* Password() const { return objectAs<EFaturaUyumSoft::Password>(1); }
    std::unique_ptr<EFaturaUyumSoft::Password> setPassword(std::unique_ptr<EFaturaUyumSoft::Password> v)
    {
        return replaceObject(1, std::move(v));
    }
    static const soap::ClassInfo& staticClassInfo();
};

// The WS-Security header; it frees its Timestamp before its UsernameToken.
class Security : public TMndSOAPHeader {
public:
    Security() : TMndSOAPHeader(staticClassInfo()) {}
    EFaturaUyumSoft::Timestamp* Timestamp() const { return objectAs<EFaturaUyumSoft::Timestamp>(0); }
    std::unique_ptr<EFaturaUyumSoft::Timestamp> setTimestamp(std::unique_ptr<EFaturaUyumSoft::Timestamp> v)
    {
        return replaceObject(0, std::move(v));
    }
    EFaturaUyumSoft::UsernameToken* UsernameToken() const { return objectAs<EFaturaUyumSoft::UsernameToken>(1); }
    std::unique_ptr<EFaturaUyumSoft::UsernameToken> setUsernameToken(std::unique_ptr<EFaturaUyumSoft::UsernameToken> v)
    {
        return replaceObject(1, std::move(v));
    }
    static const soap::ClassInfo& staticClassInfo();
};

// The reduced security header: a user name and password, written as "Security" too.
class eFatura_Security : public TMndSOAPHeader {
public:
    eFatura_Security();
    eFatura_UsernameToken* UsernameToken() const { return objectAs<eFatura_UsernameToken>(0); }
    std::unique_ptr<eFatura_UsernameToken> setUsernameToken(std::unique_ptr<eFatura_UsernameToken> v)
    {
        return replaceObject(0, std::move(v));
    }
    static const soap::ClassInfo& staticClassInfo();
};

class ReplyTo : public TMndSOAPHeader {
public:
    ReplyTo() : TMndSOAPHeader(staticClassInfo()) {}
    QString Address() const { return value(0).toString(); }
    void setAddress(const QString& v) { setValue(0, v); }
    static const soap::ClassInfo& staticClassInfo();
};

// The WS-Addressing headers of one text.
class Action : public TSOAPHeaderChild {
public:
    Action() : TSOAPHeaderChild(staticClassInfo()) {}
    static const soap::ClassInfo& staticClassInfo();
};

// Registered as "To".
class ToHeader : public TSOAPHeaderChild {
public:
    ToHeader() : TSOAPHeaderChild(staticClassInfo()) {}
    static const soap::ClassInfo& staticClassInfo();
};

class MessageID : public TSOAPHeaderChild {
public:
    MessageID() : TSOAPHeaderChild(staticClassInfo()) {}
    static const soap::ClassInfo& staticClassInfo();
};

} // namespace velmora::einvoice::EFaturaUyumSoft

namespace velmora::einvoice {
// Registers the header classes and their types, once per registries instance.
void registerEFaturaUyumSoft(soap::Registries& registries);
} // namespace velmora::einvoice
