<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Localizable</name>
    <message>
        <source>action.cancel.button</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>action.delete.button</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>action.done.button</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>action.okay.button</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>alert.failure.title</source>
        <translation>Something Went Wrong</translation>
    </message>
    <message>
        <source>alert.notice.title</source>
        <translation>Please Note</translation>
    </message>
    <message>
        <source>alert.success.title</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>app.already-running.message</source>
        <translation>plumo3 is already running. Use its window, or quit it before starting plumo3 again.</translation>
    </message>
    <message>
        <source>app.data-folder-not-writable.message</source>
        <translation>plumo3 cannot write to its data folder, so it cannot keep your projects. Make this folder writable and start plumo3 again:

%1</translation>
    </message>
    <message>
        <source>app.store-file-not-writable.message</source>
        <translation>plumo3 cannot write to this file of its projects, so it could not keep your changes. Make the file writable and start plumo3 again:

%1</translation>
    </message>
    <message>
        <source>drawing.frame-limit.message</source>
        <translation>Animations can't have more than %1 frames!</translation>
    </message>
    <message>
        <source>drawing.frame-unreadable.message</source>
        <translation>This frame could not be read, so it cannot be changed. Select another frame and then this one again to try once more.</translation>
    </message>
    <message>
        <source>drawing.save-failure.message</source>
        <translation>The animation could not be saved. Please try again.</translation>
    </message>
    <message>
        <source>editor.add-failure.message</source>
        <translation>This could not be added to the project. Please try again.</translation>
    </message>
    <message>
        <source>editor.add-no-picture-track.message</source>
        <translation>This movie cannot be added: it has no picture track that plumo3 can play, only sound or nothing readable.</translation>
    </message>
    <message>
        <source>editor.add-unreadable.message</source>
        <translation>This file cannot be added: plumo3 could not read it as a picture, a movie, a PDF or a drawing document.</translation>
    </message>
    <message>
        <source>editor.load-failure.message</source>
        <translation>Some of this project's elements could not be loaded. They show nothing and can be removed.</translation>
    </message>
    <message>
        <source>editor.no-camera.message</source>
        <translation>No camera was found. Connect a camera to add it to the project.</translation>
    </message>
    <message>
        <source>editor.paste-not-answered.message</source>
        <translation>The program that holds the clipboard does not answer, so nothing was pasted. Try again once it answers, or copy again.</translation>
    </message>
    <message>
        <source>editor.project-locked.message</source>
        <translation>This project is locked. Unlock it in the project settings to change it.</translation>
    </message>
    <message>
        <source>editor.project-locked.title</source>
        <translation>Project Locked</translation>
    </message>
    <message>
        <source>editor.save-failure.keep-editing.button</source>
        <translation>Keep Editing</translation>
    </message>
    <message>
        <source>editor.save-failure.leave.button</source>
        <translation>Leave Without Saving</translation>
    </message>
    <message>
        <source>editor.save-failure.message</source>
        <translation>This project could not be saved. Your latest changes stay here while you keep editing, and saving them is tried again. If you leave now, the project stays as it was last saved and your latest changes will be lost.</translation>
    </message>
    <message>
        <source>editor.save-failure.try-again.button</source>
        <translation>Try Again</translation>
    </message>
    <message>
        <source>gallery.delete-confirmation.title</source>
        <translation>Delete the selected project?</translation>
    </message>
    <message>
        <source>gallery.delete-failure.message</source>
        <translation>This project could not be deleted. Please try again.</translation>
    </message>
    <message>
        <source>gallery.duplicate-damaged.message</source>
        <translation>This project is damaged and cannot be duplicated.</translation>
    </message>
    <message>
        <source>gallery.duplicate-failure.message</source>
        <translation>This project could not be duplicated. Please try again.</translation>
    </message>
    <message>
        <source>gallery.export-damaged.message</source>
        <translation>This project is damaged and cannot be exported.</translation>
    </message>
    <message>
        <source>gallery.export-failure.message</source>
        <translation>This project could not be exported. Please try again.</translation>
    </message>
    <message>
        <source>gallery.export-missing-element.message</source>
        <translation>Your project could not be exported because at least one element (an image, video, or animation) could
not be found. Please open the project in the editor, fix or remove any missing elements, and try again.</translation>
    </message>
    <message>
        <source>gallery.import-failure.message</source>
        <translation>This file could not be imported as a project.</translation>
    </message>
    <message>
        <source>gallery.import-unreadable.message</source>
        <translation>The file could not be read: %1</translation>
    </message>
    <message>
        <source>gallery.new-project-failure.message</source>
        <translation>A new project could not be made. Please try again.</translation>
    </message>
    <message>
        <source>gallery.open-failure.message</source>
        <translation>This project could not be opened.</translation>
    </message>
    <message>
        <source>help.contents.button</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>help.title</source>
        <translation>Cyclora by Plumo</translation>
    </message>
    <message>
        <source>image-settings.best.label</source>
        <translation>Most compatible</translation>
    </message>
    <message>
        <source>image-settings.better-quality.label</source>
        <translation>Better quality</translation>
    </message>
    <message>
        <source>image-settings.file-size.label</source>
        <translation>File size</translation>
    </message>
    <message>
        <source>image-settings.smaller-file.label</source>
        <translation>Smaller file</translation>
    </message>
    <message>
        <source>image-settings.transparency.label</source>
        <translation>Keeps transparency</translation>
    </message>
    <message>
        <source>migration.alert.title</source>
        <translation>Migration Error</translation>
    </message>
    <message>
        <source>migration.close.button</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>migration.delete-all.button</source>
        <translation>Delete All</translation>
    </message>
    <message>
        <source>migration.first-failure.message</source>
        <translation>There was a problem updating your project files. Tap &quot;Quit&quot; to close the app. Then, try again.

We apologize for the inconvenience.</translation>
    </message>
    <message>
        <source>migration.last-project.list</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>migration.lost-many.message</source>
        <translation>There was a problem, and %1 of your projects could not be converted: %2.

They are kept as they were, with your other earlier projects and the pictures and movies they use, in %3

We apologize for the inconvenience.</translation>
    </message>
    <message>
        <source>migration.lost-one.message</source>
        <translation>There was a problem, and one of your projects could not be converted: %1.

It is kept as it was, with your other earlier projects and the pictures and movies they use, in %2

We apologize for the inconvenience.</translation>
    </message>
    <message>
        <source>migration.lost-project.name</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>migration.more-projects.list</source>
        <translation>%1 and %2 more</translation>
    </message>
    <message>
        <source>migration.progress.message</source>
        <translation>Please sit tight while your data is updated.</translation>
    </message>
    <message>
        <source>migration.quit.button</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>migration.repeated-failure.message</source>
        <translation>There was a problem updating your project files. Tap &quot;Quit&quot; to close the app and try again.

If the problem persists, tap &quot;Delete All&quot; to permanently delete your projects.

We apologize for the inconvenience.</translation>
    </message>
    <message>
        <source>migration.set-aside-failure.message</source>
        <translation>Your earlier projects could not be moved to %1

They stay as they were, with the pictures and movies they use, in %2

The next start tries again.</translation>
    </message>
    <message>
        <source>migration.unnamed-project.name</source>
        <translation>a project without a title</translation>
    </message>
    <message>
        <source>photoCollectionsMediaTypes</source>
        <translation>Media Types</translation>
    </message>
    <message>
        <source>photoCollectionsMyAlbums</source>
        <translation>My Albums</translation>
    </message>
    <message>
        <source>photoCollectionsSharedAlbums</source>
        <translation>Shared Albums</translation>
    </message>
    <message>
        <source>preview.asset-not-playable-failure.message</source>
        <translation>The recorded video can't be played.</translation>
    </message>
    <message>
        <source>preview.gif-export-failure.message</source>
        <translation>Your GIF could not be exported. Please try again.</translation>
    </message>
    <message>
        <source>preview.gif-export-success.message</source>
        <translation>Your GIF has been exported.</translation>
    </message>
    <message>
        <source>preview.gif-warning-delete.option</source>
        <translation>Delete GIF</translation>
    </message>
    <message>
        <source>preview.gif-warning.message</source>
        <translation>You have not saved this GIF. It will be deleted when you leave the preview.</translation>
    </message>
    <message>
        <source>preview.image-export-failure.message</source>
        <translation>Your image could not be exported. Please try again.</translation>
    </message>
    <message>
        <source>preview.image-export-success.message</source>
        <translation>Your image has been exported.</translation>
    </message>
    <message>
        <source>preview.image-warning-delete.option</source>
        <translation>Delete Image</translation>
    </message>
    <message>
        <source>preview.image-warning.message</source>
        <translation>You have not saved this image. It will be lost when you leave the preview.</translation>
    </message>
    <message>
        <source>preview.video-export-failure.message</source>
        <translation>Your video could not be exported. Please try again.</translation>
    </message>
    <message>
        <source>preview.video-export-success.message</source>
        <translation>Your video has been exported.</translation>
    </message>
    <message>
        <source>preview.video-warning-delete.option</source>
        <translation>Delete Video</translation>
    </message>
    <message>
        <source>preview.video-warning.message</source>
        <translation>Your video hasn't been saved. If you leave now, it will be deleted.</translation>
    </message>
    <message>
        <source>privacy.camera-permission-failure.message</source>
        <translation>Access to the camera and microphone was denied. Allow access in the settings to record with the camera.</translation>
    </message>
    <message>
        <source>privacy.fix-permission-failure.button</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>privacy.go-to-settings.button</source>
        <translation>Go to Settings</translation>
    </message>
    <message>
        <source>privacy.permission-denied.title</source>
        <translation>Permission Denied</translation>
    </message>
    <message>
        <source>privacy.permission-failure.title</source>
        <translation>Permission Needed</translation>
    </message>
    <message>
        <source>privacy.photos-permission-failure.message</source>
        <translation>Access to your photos and videos was denied. Allow access in the settings to add them to a project.</translation>
    </message>
    <message>
        <source>project.save-failure.message</source>
        <translation>This project could not be saved. Please try again.</translation>
    </message>
    <message>
        <source>record.failure.message</source>
        <translation>The recording could not be finished. Please try again.</translation>
    </message>
    <message>
        <source>tutorial.continue.button</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>tutorial.open-failure.message</source>
        <translation>The tutorial's project could not be opened.</translation>
    </message>
    <message>
        <source>tutorial.requires-version.message</source>
        <translation>This tutorial requires version %1 or newer.</translation>
    </message>
    <message>
        <source>tutorials.documentation.button</source>
        <translation>Documentation</translation>
    </message>
    <message>
        <source>tutorials.offline.message</source>
        <translation>You're offline! An internet connection is required to view all of the tutorials.</translation>
    </message>
    <message>
        <source>tutorials.title</source>
        <translation>Tutorials</translation>
    </message>
    <message>
        <source>welcome.later.button</source>
        <translation>No thanks, maybe later</translation>
    </message>
    <message>
        <source>welcome.message</source>
        <translation>Put yourself in front of any background. The short tutorial shows you how in a few minutes.</translation>
    </message>
    <message>
        <source>welcome.start.button</source>
        <translation>Start the tutorial</translation>
    </message>
    <message>
        <source>welcome.title</source>
        <translation>Welcome to plumo3</translation>
    </message>
</context>
</TS>
