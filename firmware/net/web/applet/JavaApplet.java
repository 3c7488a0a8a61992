import java.applet.Applet;
import java.io.ObjectInputStream;
import java.io.ObjectOutputStream;
import java.net.HttpURLConnection;
import java.net.URL;

/** Asks the panel for a value once a second and shows it in the page's field. */
public class JavaApplet extends Applet implements Runnable {
  private volatile boolean running;

  public void start() {
    running = true;
    new Thread(this).start();
  }

  public void stop() {
    running = false;
  }

  public void run() {
    while (running) {
      try {
        HttpURLConnection connection =
            (HttpURLConnection) new URL(getCodeBase(), "/Kesta/servlet").openConnection();
        connection.setDoOutput(true);
        connection.setRequestMethod("POST");
        ObjectOutputStream out = new ObjectOutputStream(connection.getOutputStream());
        out.writeByte(1);
        out.close();
        ObjectInputStream in = new ObjectInputStream(connection.getInputStream());
        int value = in.readByte() & 0xFF;
        in.close();
        getAppletContext().showDocument(new URL("javascript:changeValue(" + value + ")"));
        Thread.sleep(1000);
      } catch (Exception failed) {
        running = false;
      }
    }
  }
}
