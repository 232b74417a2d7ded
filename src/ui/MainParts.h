#pragma once

class ImageListModel;
class ImagePane;
class LogModel;
class MainActions;
class Prompts;
class TaskListModel;
struct TaskSettings;

// What the main window's command groups work on: its lists, settings and
// log, its prompts, image pane and actions, all owned by the window.
struct MainParts {
    ImageListModel &images;
    TaskListModel &tasks;
    TaskSettings &taskSettings;
    LogModel &log;
    Prompts &prompts;
    ImagePane &imagePane;
    const MainActions &actions;
};
