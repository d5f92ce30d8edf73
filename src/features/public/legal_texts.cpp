/*
 * Writes the wording of the Terms of Service and the Privacy Policy into a LegalDocView through
 * its add calls, which append in call order. The terms are filled in one function; the policy is
 * split over three local helpers that fillPrivacyPolicy runs between its opening paragraph and its
 * closing note. Nothing is kept between calls, so filling the same view twice would repeat the
 * text. Sections are numbered by hand inside the heading strings, so inserting one means
 * renumbering those after it. Links are given as runs, and the view decides whether an
 * account-only one is active.
 */
#include "features/public/legal_texts.h"

#include "features/public/legal_doc_view.h"

namespace rurevuru {

// Uses only plain strings, so the terms contain no links and read the same whether or not someone
// is signed in.
void fillTermsOfService(LegalDocView& v)
{
    // The adjacent literals are joined with nothing between them, so a piece that ends between two
    // words has to carry its own trailing space: "an " and "application for " give "an application
    // for ".
    v.addParagraph(
        QStringLiteral("These Terms of Service (\"Terms\") govern your use of Rurevuru (the \"Service\"), an "
                       "application for "
                       "managing characters, campaigns, NPCs, calendar sessions, and reference data."));
    v.addParagraph(QStringLiteral("By creating an account or using the Service, you agree to these Terms."));

    v.addHeading(QStringLiteral("1. Who operates the Service"));
    // Names whoever hosts an installation as its operator; later sections use the word in that
    // sense, as in the licence of section 4 and the liability limit of section 10.
    v.addParagraph(QStringLiteral("Rurevuru may run on your own computer or be run by the administrator of a "
                                  "shared installation. Whoever "
                                  "hosts an installation operates it: they secure its server and decide how "
                                  "long its data is retained."));

    v.addHeading(QStringLiteral("2. Eligibility and accounts"));
    // addBullets takes bare strings; an item that needs a bold lead or a link has to go through
    // addRichBullets, as in the privacy policy.
    v.addBullets({
        QStringLiteral("You give accurate account information and keep your password confidential."),
        QStringLiteral("You are responsible for the activity that happens under your account."),
        QStringLiteral("You have the capacity to enter into a binding agreement."),
    });

    v.addHeading(QStringLiteral("3. Acceptable use"));
    // This sentence is finished by the bullets below, so the two calls must stay next to each
    // other and each item must read on from "not to".
    v.addParagraph(QStringLiteral("You agree not to:"));
    v.addBullets({
        QStringLiteral("Break the law or infringe the rights of others."),
        QStringLiteral("Reach, or try to reach, another user's account or data."),
        QStringLiteral("Disrupt or overload the Service, or reverse-engineer it beyond what the law allows."),
        QStringLiteral("Upload malware, or content that is unlawful, harassing, or clearly inappropriate."),
        QStringLiteral("Spam other users or abuse invitations and sharing."),
    });

    v.addHeading(QStringLiteral("4. Your content"));
    v.addParagraph(QStringLiteral("You keep ownership of what you create (\"User Content\"). You grant the "
                                  "operator a limited licence to "
                                  "store, display, and process it only to provide the Service to you and to "
                                  "the people you share with."));
    v.addParagraph(QStringLiteral(
        "Content you share is visible to those users according to the permissions you choose."));

    v.addHeading(QStringLiteral("5. Reference catalogs and intellectual property"));
    // The statement that the program is unofficial is repeated in section 8 of the privacy policy,
    // so the two have to be kept in step.
    v.addParagraph(QStringLiteral("The reference catalogs may include material based on publicly available "
                                  "fifth-edition rules resources. "
                                  "Rurevuru is an unofficial fan tool, not affiliated with or endorsed by "
                                  "the game's publisher; the related "
                                  "names and marks belong to their owners."));
    v.addParagraph(QStringLiteral(
        "The software, branding, and interface design are provided for use with the Service and remain the "
        "Service's."));

    v.addHeading(QStringLiteral("6. Sharing and campaigns"));
    v.addBullets({
        QStringLiteral(
            "Campaign owners invite members and manage the characters and NPCs linked to a campaign."),
        QStringLiteral("Campaign events and shared notes may be visible to every member."),
        QStringLiteral("Personal events and personal campaign notes stay private to you."),
        QStringLiteral("Share only with people you trust."),
    });

    v.addHeading(QStringLiteral("7. Exports, imports, and backups"));
    // Promises that an import adds copies and overwrites nothing. Section 6 of the privacy policy
    // also says that imports create new records, so the two have to agree with each other and with
    // what import does.
    v.addParagraph(QStringLiteral("Export makes downloadable JSON copies of your data. Import makes new "
                                  "copies and never overwrites what "
                                  "you have. You are responsible for keeping exported files safe."));

    v.addHeading(QStringLiteral("8. Billing"));
    v.addParagraph(QStringLiteral("Core features are provided without charge under these Terms."));

    v.addHeading(QStringLiteral("9. Availability and changes"));
    // The effective date itself is not in this text: it is in LegalScreen::kDescription, which
    // both documents share, so a revision has to change that string as well.
    v.addParagraph(QStringLiteral("The Service is provided as is. Features may change, and access may be "
                                  "suspended for maintenance, abuse, "
                                  "or legal reasons. These Terms may be revised with a new effective date; "
                                  "continuing to use the Service "
                                  "means you accept the revised Terms."));

    v.addHeading(QStringLiteral("10. Limitation of liability"));
    v.addParagraph(QStringLiteral(
        "To the extent the law allows, the operator is not liable for indirect, incidental, special, or "
        "consequential damages, or for lost data. Game outcomes, the accuracy of homebrew, and catalog "
        "material "
        "from others are yours to verify."));

    v.addHeading(QStringLiteral("11. Termination"));
    v.addParagraph(QStringLiteral(
        "You may stop using the Service at any time. The operator may suspend or delete accounts that break "
        "these "
        "Terms, or for operational or security reasons; content may then be deleted under the operator's "
        "retention practices."));

    v.addHeading(QStringLiteral("12. Contact"));
    v.addParagraph(
        QStringLiteral("Questions about these Terms go to the administrator of your installation."));

    // Comes last because the view only appends; a section added after this call would appear below
    // the closing note.
    v.addClosing(QStringLiteral(
        "This page is a practical agreement for using Rurevuru. It is not personalized legal advice."));
}

namespace {

// Adds sections 1 and 2. The first is divided by subheadings, which carry no number, so groups can
// be added without touching the numbering.
void privacyCollection(LegalDocView& v)
{
    v.addHeading(QStringLiteral("1. Information we collect"));
    v.addSubheading(QStringLiteral("Account information"));
    v.addBullets({QStringLiteral("Username"), QStringLiteral("Email address"),
                  QStringLiteral("Password (stored as a secure hash, not as plain text)")});
    v.addSubheading(QStringLiteral("Content you create"));
    v.addBullets({
        QStringLiteral("Character sheets, with their notes, inventory, spells, and preferences."),
        QStringLiteral("Campaign details, memberships, and shared and personal campaign notes."),
        QStringLiteral("NPCs, both full sheets and lite records."),
        QStringLiteral("Calendar sessions, session notes, and their links to characters, NPCs, or reference "
                       "items."),
        QStringLiteral("Sharing relationships between accounts."),
    });
    v.addSubheading(QStringLiteral("Technical and preference data"));
    // The cookies and cached settings named here are taken up again in section 4, and section 10
    // tells the reader how to reset the settings on a device; the three places have to agree.
    v.addBullets({
        QStringLiteral("The cookies that keep you signed in."),
        QStringLiteral("Your account's appearance settings."),
        QStringLiteral("A browser cache of those settings."),
        QStringLiteral("Time-limited password-reset tokens."),
    });

    v.addHeading(QStringLiteral("2. How we use information"));
    // The last item lists five kinds of mail by name, so a new kind of mail would make it
    // incomplete.
    v.addBullets({
        QStringLiteral("To provide and secure the Service."),
        QStringLiteral("To honour the sharing and membership permissions you set."),
        QStringLiteral("To support the exports and imports you start."),
        QStringLiteral("To run optional administration tools for the reference catalogs."),
        QStringLiteral(
            "To queue transactional email: password resets, welcome messages, campaign invitations, "
            "sheet shares, and session reminders."),
    });
    v.addParagraph(QStringLiteral(
        "We do not sell personal information, and the core Service uses no advertising trackers."));
}

void privacyVisibility(LegalDocView& v)
{
    v.addHeading(QStringLiteral("3. When others can see your data"));
    // Each inner list is one bullet, and each brace inside it is a LegalRun filled by position:
    // text, bold, link, needsAccount. {"Shared", false, "/shared", true} is therefore not bold and
    // links only for a signed-in reader; signed out, the bullet still reads "on the Shared page."
    // The spaces around the link belong to the neighbouring runs, and the one after a lead belongs
    // to the lead.
    v.addRichBullets({
        {{QStringLiteral("Character sharing: "), true},
         {QStringLiteral(
             "people you invite can view or edit a sheet as you permit. Review your shares on the ")},
         {QStringLiteral("Shared"), false, QStringLiteral("/shared"), true},
         {QStringLiteral(" page.")}},
        {{QStringLiteral("Campaigns: "), true},
         {QStringLiteral(
             "members see campaign details, linked characters and NPCs, shared notes, and campaign "
             "events.")}},
        {{QStringLiteral("Personal notes, personal calendar events, and your contact list: "), true},
         {QStringLiteral("private to your account, favorites included.")}},
        {{QStringLiteral("Session links: "), true},
         {QStringLiteral(
             "members who can open a session may see the labels and destinations attached to it.")}},
    });

    v.addHeading(QStringLiteral("4. Cookies and local storage"));
    v.addParagraph(QStringLiteral(
        "A cookie keeps you signed in. Appearance preferences are stored on your account and cached on your "
        "device."));
    v.addParagraph(QStringLiteral("The operator may record first-party page analytics (the path, the page "
                                  "title, whether you are signed "
                                  "in, and a daily hash of your address and browser). They stay in the "
                                  "application database and go to no "
                                  "advertising network."));

    v.addHeading(QStringLiteral("5. Storage, retention, and security"));
    v.addParagraph(QStringLiteral(
        "Data lives in the installation's application database (typically MySQL on the host). Passwords are "
        "hashed; choose a strong one, and operators should restrict access to the host."));
    // The type is written out so that the three runs form one paragraph with a link in the middle;
    // plain strings use the other overload. The visible words and the destination are separate
    // fields, so renaming "Settings → Archive" leaves /settings/archive as it is.
    v.addParagraph(LegalText{
        {QStringLiteral(
            "Retention depends on account activity and on the operator. Archived or soft-deleted items "
            "stay until you restore them from ")},
        {QStringLiteral("Settings → Archive"), false, QStringLiteral("/settings/archive"), true},
        {QStringLiteral(" or the operator removes them.")}});
}

void privacyChoices(LegalDocView& v)
{
    v.addHeading(QStringLiteral("6. Exports and imports"));
    v.addParagraph(QStringLiteral("Exported JSON leaves the Service and is under your control. Imported "
                                  "files create new records. Do not "
                                  "import files from sources you do not trust."));

    v.addHeading(QStringLiteral("7. Children"));
    v.addParagraph(QStringLiteral("The Service is not directed to children under 13 (or the minimum age "
                                  "where you live). If you believe a "
                                  "child has an account, tell the administrator."));

    v.addHeading(QStringLiteral("8. Third parties and trademarks"));
    v.addParagraph(
        QStringLiteral("Catalog content may relate to publicly available fifth-edition material. Rurevuru is "
                       "unofficial and not "
                       "affiliated with the game's publisher, whose own policies apply to its products."));

    v.addHeading(QStringLiteral("9. International and self-hosted use"));
    v.addParagraph(QStringLiteral("Your data resides wherever the hosting server is. The operator should "
                                  "tell users where that is, how it "
                                  "is backed up, and who can reach it."));

    v.addHeading(QStringLiteral("10. Your choices"));
    // Only the fourth item has a link, but addRichBullets takes one kind of item, so the others
    // are wrapped as a single plain run: outer braces for the bullet, inner ones for the run. The
    // fourth item's last run spells out what deleting an account removes and has to match it.
    v.addRichBullets({
        {{QStringLiteral("Change your username, email, or password in Settings.")}},
        {{QStringLiteral("Revoke character shares and leave campaigns at any time.")}},
        {{QStringLiteral("Export your data for personal backups.")}},
        {{QStringLiteral("Delete your account in ")},
         {QStringLiteral("Settings → Account"), false, QStringLiteral("/settings/account"), true},
         {QStringLiteral(
             ". It needs your password and your typed username, and removes your login, the characters "
             "and NPCs you own, your personal calendar items, and the campaigns you own; memberships "
             "in other people's campaigns are only removed.")}},
        {{QStringLiteral("Ask the administrator when you cannot reach Settings.")}},
        {{QStringLiteral("Clear local storage to reset your appearance settings on this device.")}},
    });

    v.addHeading(QStringLiteral("11. Changes to this policy"));
    v.addParagraph(QStringLiteral("This policy may be revised with a new effective date; continuing to use "
                                  "the Service acknowledges it."));

    v.addHeading(QStringLiteral("12. Contact"));
    // needsAccount is left at its default of false, so /terms is a link for a signed-out reader as
    // well.
    v.addParagraph(LegalText{
        {QStringLiteral("Privacy questions go to the administrator of your installation. See also the ")},
        {QStringLiteral("Terms of Service"), false, QStringLiteral("/terms")},
        {QStringLiteral(".")}});
}

} // namespace

// Defined after the unnamed namespace because it calls the three helpers declared there.
void fillPrivacyPolicy(LegalDocView& v)
{
    v.addParagraph(QStringLiteral(
        "This policy explains what Rurevuru collects, how it is used, and the choices you have. Because the "
        "Service may be self-hosted, the administrator of your installation is primarily responsible for how "
        "your data is stored and protected."));
    // The section numbers run 1 to 2, 3 to 5 and 6 to 12 across these calls, so changing their
    // order would put the headings out of sequence.
    privacyCollection(v);
    privacyVisibility(v);
    privacyChoices(v);
    v.addClosing(QStringLiteral("This policy describes how Rurevuru is designed to handle data. It is not "
                                "personalized legal advice."));
}

} // namespace rurevuru
